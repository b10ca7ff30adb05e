#include "toolbox/input/TBInput.h"

#include "platform/Cursor.h"
#include "platform/KeyCodes.h"
#include "platform/KeyState.h"
#include "platform/MessageQueue.h"
#include "toolbox/base/TBError.h"
#include "toolbox/draw/TBBuffer.h"
#include "toolbox/input/TBCursor.h"
#include "toolbox/pump/TBProcessMessages.h"

namespace {

// Non-client mouse messages, which the window layer does not make but a
// procedure may be handed.
constexpr uint32_t kNcMouseFirst = 0x00A0;
constexpr uint32_t kNcMouseLast = 0x00A9;
constexpr uint32_t kNcLButtonUp = 0x00A2, kNcRButtonUp = 0x00A5, kNcMButtonUp = 0x00A8;
constexpr uint32_t kRightAltKey = 0xA5;
constexpr uint32_t kCtrlBreakKey = 3;

struct Latest {
  int32_t mouseX = 0, mouseY = 0;
  TBBuffer* mouseBuffer = nullptr;
  uint32_t time = 0;
  bool click = false;
  int32_t clickX = 0, clickY = 0;
  TBBuffer* clickBuffer = nullptr;
  uint32_t clickTime = 0;
  uint32_t buttons[3] = {};
  uint32_t modifiers = 0;
};

// Keys typed since the last poll, oldest first. A frame shows one of them,
// so keys typed faster than the frames come one a frame, none lost.
struct PendingKey {
  uint32_t keys = 0;  // key code << 8 | character
  uint32_t modifiers = 0;
};
constexpr size_t kPendingKeysHeld = 32;  // more is no typing: the newest go unheard
PendingKey gPending[kPendingKeysHeld];
size_t gPendingFirst = 0, gPendingCount = 0;
// A held key's repeats while its last repeat still waits are one key, so a
// key held over slow frames does not run on after it is let go; the
// character of such a repeat goes with it.
bool gRepeatMerged = false;
// A click waits for the keys typed before it, so a field typed into and
// left by a click gets all its keys first.
size_t gKeysBeforeClick = 0;

PendingKey* newestPending() {
  if (gPendingCount == 0) return nullptr;
  return &gPending[(gPendingFirst + gPendingCount - 1) % kPendingKeysHeld];
}

PendingKey* addPending(uint32_t keys) {
  if (gPendingCount == kPendingKeysHeld) return nullptr;
  ++gPendingCount;
  PendingKey* key = newestPending();
  *key = PendingKey{keys, 0};
  return key;
}

bool takePending(PendingKey* out) {
  if (gPendingCount == 0) return false;
  *out = gPending[gPendingFirst];
  gPendingFirst = (gPendingFirst + 1) % kPendingKeysHeld;
  --gPendingCount;
  return true;
}

Latest gLatest;
TBInputFrame gFrame;

bool keyDown(uint32_t key) {
  return (plat::asyncKeyState(key) & 0x8000) != 0 || (plat::keyState(key) & 0x8000) != 0;
}

uint32_t modifiersFromKeyboard() {
  uint32_t bits = 0;
  if (keyDown(plat::vk::Control)) bits |= kTBModCtrl;
  if (keyDown(plat::vk::Menu)) bits |= kTBModAlt;
  if (keyDown(plat::vk::Shift)) bits |= kTBModShift;
  if (keyDown(kRightAltKey)) bits |= kTBModRightAlt;
  return bits;
}

// The buffer of a window under a client point, walking the ring from the
// current buffer; the point becomes buffer-relative.
TBBuffer* bufferAt(plat::WindowHandle window, int32_t* x, int32_t* y) {
  TBBuffer* start = TBBuffer::RingMember();
  if (start == nullptr) return nullptr;
  TBBuffer* b = start;
  do {
    if (TBWindowOfBuffer(b) == window) {
      int32_t bx = *x + b->originX(), by = *y + b->originY();
      if (bx >= 0 && by >= 0 && bx < b->width() && by < b->height()) {
        *x = bx;
        *y = by;
        return b;
      }
    }
    b = b->next();
  } while (b != nullptr && b != start);
  return nullptr;
}

void toMainClient(plat::WindowHandle from, int32_t* x, int32_t* y) {
  int sx = *x, sy = *y;
  if (from && from != TBMainWindow) plat::clientToScreen(from, &sx, &sy);
  if (from != TBMainWindow) plat::screenToClient(TBMainWindow, &sx, &sy);
  *x = sx;
  *y = sy;
}

void mouseMessage(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  int32_t x = plat::pointX(lParam), y = plat::pointY(lParam);
  bool synthetic = (wParam & kTBSyntheticMouseMove) != 0;
  if (window && window == TBMainWindow && (plat::captureWindow() == TBMainWindow || synthetic) &&
      x >= 0 && y >= 0) {
    int cx = x, cy = y;
    window = plat::childWindowFromPoint(TBMainWindow, &cx, &cy);
    x = cx;
    y = cy;
  }
  TBBuffer* buffer = bufferAt(window, &x, &y);
  if (buffer == nullptr) toMainClient(window, &x, &y);
  if (message != plat::msg::MouseMove) {
    gLatest.click = true;
    gLatest.clickX = x;
    gLatest.clickY = y;
    gLatest.clickBuffer = buffer;
    gLatest.clickTime = plat::messageTime();
  }
  gLatest.mouseX = x;
  gLatest.mouseY = y;
  gLatest.mouseBuffer = buffer;
  gLatest.time = plat::messageTime();
}

void nonClientMouse(plat::WindowHandle window, intptr_t lParam) {
  int32_t x = 0, y = 0;
  if (window != TBMainWindow) {
    int sx = plat::pointX(lParam), sy = plat::pointY(lParam);
    plat::screenToClient(TBMainWindow, &sx, &sy);
    x = sx;
    y = sy;
  }
  gLatest.mouseX = x;
  gLatest.mouseY = y;
  gLatest.mouseBuffer = nullptr;
  gLatest.time = plat::messageTime();
}

void buttonMessage(uint32_t message) {
  using namespace plat::msg;
  const bool press = message == LButtonDown || message == RButtonDown || message == MButtonDown ||
                     message == LButtonDblClk || message == RButtonDblClk ||
                     message == MButtonDblClk;
  if (press && gKeysBeforeClick == 0) gKeysBeforeClick = gPendingCount;
  switch (message) {
    case LButtonDown: gLatest.buttons[kTBLeft] = kTBButtonDown | kTBButtonWentDown; break;
    case RButtonDown: gLatest.buttons[kTBRight] = kTBButtonDown | kTBButtonWentDown; break;
    case MButtonDown: gLatest.buttons[kTBMiddle] = kTBButtonDown | kTBButtonWentDown; break;
    case LButtonDblClk: gLatest.buttons[kTBLeft] = kTBButtonDown | kTBButtonDoubleClicked; break;
    case RButtonDblClk: gLatest.buttons[kTBRight] = kTBButtonDown | kTBButtonDoubleClicked; break;
    case MButtonDblClk: gLatest.buttons[kTBMiddle] = kTBButtonDown | kTBButtonDoubleClicked; break;
    case LButtonUp:
    case kNcLButtonUp: gLatest.buttons[kTBLeft] &= ~(kTBButtonDown | kTBButtonHeld); break;
    case RButtonUp:
    case kNcRButtonUp: gLatest.buttons[kTBRight] &= ~(kTBButtonDown | kTBButtonHeld); break;
    case MButtonUp:
    case kNcMButtonUp: gLatest.buttons[kTBMiddle] &= ~(kTBButtonDown | kTBButtonHeld); break;
    default: break;
  }
}

void setRepeat(intptr_t lParam) {
  if (lParam & plat::keydata::WasDown) {
    gLatest.modifiers |= kTBModRepeat;
  } else {
    gLatest.modifiers &= ~kTBModRepeat;
  }
}

void keyMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  using namespace plat::msg;
  PendingKey* key = nullptr;
  if (message == KeyDown || message == SysKeyDown) {
    if (wParam == kCtrlBreakKey) {
      TBDebugPrintf("User break key has been pressed.");
    } else {
      setRepeat(lParam);
      const uint32_t code = uint32_t(wParam & 0xFF) << 8;
      PendingKey* newest = newestPending();
      gRepeatMerged = (lParam & plat::keydata::WasDown) != 0 && newest != nullptr &&
                      (newest->keys & ~0xFFu) == code && (newest->modifiers & kTBModRepeat) != 0;
      if (!gRepeatMerged) key = addPending(code);
    }
  } else if (message == Char || message == SysChar) {
    setRepeat(lParam);
    if (gRepeatMerged) {
      gRepeatMerged = false;
      return;
    }
    // The character belongs to the key just pressed, unless that one has
    // its character already or there is none.
    key = newestPending();
    if (key == nullptr || (key->keys & 0xFF) != 0) key = addPending(0);
    if (key != nullptr) {
      key->keys |= uint32_t(wParam & 0xFF);
      key->modifiers = gLatest.modifiers;
    }
    return;
  }
  gLatest.modifiers = (gLatest.modifiers & kTBModRepeat) | modifiersFromKeyboard();
  if (key != nullptr) key->modifiers = gLatest.modifiers;
}

void toScreen(TBBuffer* buffer, int32_t* x, int32_t* y) {
  int sx = *x - buffer->originX(), sy = *y - buffer->originY();
  if (plat::WindowHandle w = TBWindowOfBuffer(buffer)) plat::clientToScreen(w, &sx, &sy);
  *x = sx;
  *y = sy;
}

// The next key typed (none when none waits) into the frame state.
void latchKey() {
  PendingKey key;
  if (takePending(&key)) {
    gFrame.modifiers = key.modifiers;
  } else {
    key = PendingKey{};
    gFrame.modifiers = gLatest.modifiers;
  }
  gLatest.modifiers &= ~kTBModRepeat;
  gFrame.character = key.keys & 0xFF;
  gFrame.key = key.keys >> 8;
}

// A frame of a key typed before a click that waits: the key, and neither
// the click nor the buttons.
void pollKeyOnly() {
  gFrame.click = false;
  for (uint32_t& b : gFrame.buttons) b = 0;
  latchKey();
  gFrame.anyInput = gFrame.key != 0 || gFrame.character != 0;
}

}  // namespace

plat::WindowHandle TBWindowOfBuffer(const TBBuffer* buffer) {
  if (buffer == nullptr) return plat::kNoWindow;
  return plat::WindowHandle{uint32_t(reinterpret_cast<uintptr_t>(buffer->GetWindow()))};
}

namespace TBInput {

void HandleMessage(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  using namespace plat::msg;
  if (message >= MouseMove && message <= MButtonDblClk) {
    mouseMessage(window, message, wParam, lParam);
    buttonMessage(message);
  } else if (message >= kNcMouseFirst && message <= kNcMouseLast) {
    nonClientMouse(window, lParam);
    buttonMessage(message);
  } else if (message == SetCursor) {
    TBShowCursorAgain();
  } else if (message == KeyDown || message == SysKeyDown || message == KeyUp ||
             message == SysKeyUp || message == Char || message == SysChar) {
    keyMessage(message, wParam, lParam);
  }
}

void Poll() {
  if (gKeysBeforeClick > 0) {
    --gKeysBeforeClick;
    pollKeyOnly();
    return;
  }
  gFrame.mouseX = gLatest.mouseX;
  gFrame.mouseY = gLatest.mouseY;
  gFrame.mouseBuffer = gLatest.mouseBuffer;
  gFrame.time = gLatest.time;
  gLatest.time = 0;
  gFrame.click = gLatest.click;
  gLatest.click = false;
  gFrame.clickX = gLatest.clickX;
  gFrame.clickY = gLatest.clickY;
  gFrame.clickBuffer = gLatest.clickBuffer;
  gFrame.clickTime = gLatest.clickTime;
  bool anyButton = false;
  for (int i = 0; i < 3; ++i) {
    gFrame.buttons[i] = gLatest.buttons[i];
    anyButton = anyButton || gFrame.buttons[i] != 0;
    uint32_t kept = gLatest.buttons[i] & (kTBButtonDown | kTBButtonHeld);
    gLatest.buttons[i] = kept != 0 ? kept | kTBButtonHeld : 0;
  }
  latchKey();
  gFrame.anyInput = anyButton || gFrame.key != 0 || gFrame.character != 0;
}

TBInputFrame& Frame() { return gFrame; }

bool IsInputMessage(uint32_t m) {
  using namespace plat::msg;
  return (m >= MouseMove && m <= MButtonDblClk) || (m >= kNcMouseFirst && m <= kNcMouseLast) ||
         (m >= KeyDown && m <= SysChar);
}

void LatestMouse(int32_t* x, int32_t* y, TBBuffer** buffer) {
  *x = gLatest.mouseX;
  *y = gLatest.mouseY;
  *buffer = gLatest.mouseBuffer;
}

void Reset() {
  gLatest = Latest{};
  gFrame = TBInputFrame{};
  gPendingFirst = gPendingCount = 0;
  gRepeatMerged = false;
  gKeysBeforeClick = 0;
}

}  // namespace TBInput

void TBReleaseCursorOwner(TBBuffer* buffer) {
  if (buffer == nullptr) return;
  auto forget = [buffer](int32_t* x, int32_t* y, TBBuffer** held) {
    if (*held != buffer) return;
    toScreen(buffer, x, y);
    *held = nullptr;
  };
  forget(&gFrame.mouseX, &gFrame.mouseY, &gFrame.mouseBuffer);
  forget(&gFrame.clickX, &gFrame.clickY, &gFrame.clickBuffer);
  forget(&gLatest.mouseX, &gLatest.mouseY, &gLatest.mouseBuffer);
  forget(&gLatest.clickX, &gLatest.clickY, &gLatest.clickBuffer);
}
