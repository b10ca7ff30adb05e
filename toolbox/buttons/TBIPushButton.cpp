#include "toolbox/buttons/TBIPushButton.h"

#include "toolbox/iface/TBInterface.h"
#include "toolbox/input/TBInput.h"

bool TBIPushButton::releasedOver = false;

namespace {

uint32_t leftButton() { return TBInput::Frame().buttons[kTBLeft]; }

}  // namespace

TBIPushButton::TBIPushButton(TBInterface* owner, uint16_t type, TBFile* stream)
    : TBIButton(owner, type, stream) {
  if (type == kTBIAnimating || type == kTBIRollover) flags |= kTBHotAlways;
}

void TBIPushButton::Show(int32_t frame) {
  if (currentFrame == frame) return;
  currentFrame = frame;
  redraw = 1;
}

uint32_t TBIPushButton::Process(uint32_t input) {
  if (input == kTBInGainFocus) return 0;
  const TBInputFrame& in = TBInput::Frame();
  if (in.click) {
    if (in.clickBuffer == buffer && contains(in.clickX, in.clickY)) {
      input = kTBInOver;
    } else {
      input &= kTBInLoseFocus;
    }
  }
  switch (type) {
    case kTBIAnimating: return ProcessAnimating(input);
    case kTBIAutoRepeat: return ProcessAutoRepeat(input);
    case kTBIRollover: return ProcessRollover(input);
    default: return ProcessDefault(input);
  }
}

uint32_t TBIPushButton::ProcessDefault(uint32_t input) {
  bool pressed = leftButton() != 0;
  bool over = (input & kTBInOver) != 0;
  bool captured = TBHotspot::Captured() == this;
  if (!pressed) {
    if (over && captured) releasedOver = true;
    if (!over && captured && input != 0) input |= kTBInLoseFocus;
  } else {
    releasedOver = false;
  }
  if (over && pressed) {
    Show(currentFrame < lastFrame() ? currentFrame + 1 : lastFrame());
  } else {
    Show(firstFrame);
  }
  TBHotspot::SetCaptured(pressed ? this : nullptr);
  if (pressed) return input | kTBResConsumed;
  if (over && captured) return input | kTBResLogic;
  return input;
}

uint32_t TBIPushButton::ProcessAnimating(uint32_t input) {
  if (!(input & kTBInOver)) {
    Show(firstFrame);
    return input;
  }
  // Loops from the end back to the second frame.
  int32_t next = currentFrame + 1;
  if (next > lastFrame()) next = frameCount > 1 ? firstFrame + 1 : firstFrame;
  currentFrame = next;
  redraw = 1;
  uint32_t result = input | kTBResConsumed;
  if (leftButton() & kTBButtonWentDown) result |= kTBResLogic;
  return result;
}

uint32_t TBIPushButton::ProcessAutoRepeat(uint32_t input) {
  bool captured = TBHotspot::Captured() == this;
  if (!(input & kTBInOver) && !captured) return input;
  uint32_t state = leftButton();
  if (currentFrame < lastFrame()) {
    currentFrame += 1;
    redraw = 1;
    TBHotspot::SetCaptured(this);
    return input | kTBResConsumed;
  }
  if (state & kTBButtonHeld) {
    // Held through the whole sequence: repeat from the second frame.
    currentFrame = frameCount > 1 ? firstFrame + 1 : firstFrame;
    redraw = 1;
    return input | kTBResConsumed | kTBResLogic;
  }
  if (state & kTBButtonDown) return input | kTBResConsumed;  // pressed only this frame
  TBHotspot::SetCaptured(nullptr);
  Show(firstFrame);
  return input;
}

uint32_t TBIPushButton::ProcessRollover(uint32_t input) {
  uint32_t state = leftButton();
  bool pressed = state != 0;
  bool captured = TBHotspot::Captured() == this;
  if (pressed) {
    releasedOver = false;
  } else if (input == 0) {
    if (captured) input = releasedOver ? kTBInOver : 0;
  } else if (captured) {
    releasedOver = true;
  }
  bool over = (input & kTBInOver) != 0;
  uint32_t result = input;
  if (!over) {
    Show(firstFrame);
    if (captured && !pressed) TBHotspot::SetCaptured(nullptr);
  } else if (captured) {
    if (currentFrame < lastFrame()) {
      Show(currentFrame + 1);
    } else if (!pressed) {
      Show(firstFrame);
      TBHotspot::SetCaptured(nullptr);
      result |= kTBResConsumed | kTBResLogic;
    }
  } else if (state & kTBButtonWentDown) {
    TBHotspot::SetCaptured(this);
  } else if (!pressed) {
    Show(frameCount > 1 ? firstFrame + 1 : firstFrame);
  }
  if (TBHotspot::Captured() == this) result |= kTBResConsumed;
  return result;
}
