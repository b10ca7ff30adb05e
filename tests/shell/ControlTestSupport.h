#pragma once
// What the control tests share: an interface that makes the shell's
// controls, a recording sound device, fake art and frames of input.

#include <cstdint>
#include <memory>
#include <vector>

#include "shell/controls/ShellControls.h"
#include "tests/toolbox/FakeInterfaceArt.h"
#include "toolbox/draw/TBBuffer.h"
#include "toolbox/hotspots/TBHotspot.h"
#include "toolbox/iface/TBIButton.h"
#include "toolbox/iface/TBInterface.h"
#include "toolbox/input/TBInput.h"
#include "toolbox/sound/TBSoundDevice.h"

namespace controltest {

class ControlInterface : public TBInterface {
 public:
  TBIButton* CreateButton(uint16_t type, TBFile* stream) override {
    if (KVIsControlType(type)) return KVMakeControl(this, type, stream);
    return TBInterface::CreateButton(type, stream);
  }
};

// Records the sounds played by id.
class SoundLog : public TBSoundDevice {
 public:
  SoundLog() : TBSoundDevice(3000, 100) {}
  intptr_t Play(uint32_t id, int32_t, uint32_t, int32_t, int32_t, int32_t) override {
    played.push_back(id);
    return 1;
  }
  void Stop(uint32_t id) override { stopped.push_back(id); }
  std::vector<uint32_t> played, stopped;
};

// The mouse at (x, y) on the buffer with the left button's frame state.
inline void mouse(TBBuffer* buffer, int32_t x, int32_t y, uint32_t left) {
  TBInputFrame& in = TBInput::Frame();
  in.mouseX = x;
  in.mouseY = y;
  in.mouseBuffer = buffer;
  in.buttons[kTBLeft] = left;
  in.key = 0;
}

// Places a control as the loader would: registered in group 100 as an
// interface button of the buffer, square, frames first to first + count - 1.
inline void place(TBIButton* b, TBInterface* iface, TBBuffer* buffer, uint32_t id, int32_t x,
                  int32_t y, int32_t size, int32_t first, int32_t count) {
  b->owner = iface;
  b->sequenceId = 1;
  b->firstFrame = b->currentFrame = first;
  b->frameCount = count;
  b->x = x;
  b->y = y;
  b->width = b->height = size;
  b->id = id;
  b->group = 100;
  b->flags |= kTBHotButton;
  b->buffer = buffer;
  TBHotspot::Register(b);
}

inline constexpr uint32_t kClick = kTBButtonWentDown;  // down and up within a frame
inline constexpr uint32_t kPress = kTBButtonDown | kTBButtonWentDown;
inline constexpr uint32_t kHeld = kTBButtonDown | kTBButtonHeld;
inline constexpr uint32_t kUp = 0;

}  // namespace controltest
