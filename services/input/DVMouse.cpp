#include "services/input/DVMouse.h"

#include "platform/Clock.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "services/input/EventQueue.h"
#include "services/input/InputCodes.h"

namespace {

MouseAreaSource* gAreaSource = nullptr;

uint32_t mouseFlags(uintptr_t keys) {
  uint32_t flags = 0;
  if (keys & plat::mk::Control) flags |= io::kFlagCtrl;
  if (keys & plat::mk::Shift) flags |= io::kFlagShift;
  if (keys & plat::mk::LButton) flags |= io::kFlagLeftButton;
  if (keys & plat::mk::RButton) flags |= io::kFlagRightButton;
  return flags;
}

}  // namespace

void ioSetMouseAreaSource(MouseAreaSource* source) { gAreaSource = source; }

void DVMouse::post(uint32_t code, float value, uint32_t flags) {
  InputEvent event;
  event.code = code;
  event.time = time_;
  event.flags = flags;
  event.value = value;
  event.setPointer(lastX_, lastY_);
  queue_.post(event);
}

bool DVMouse::HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  namespace msg = plat::msg;
  if (message < msg::MouseMove || message > msg::RButtonDblClk) return false;
  MouseArea area;
  if (!gAreaSource || !gAreaSource->mouseArea(area) || area.width <= 0 || area.height <= 0)
    return false;
  const size_t free = queue_.freeRecords();
  if (free == 0) return false;

  const int x = plat::pointX(lParam), y = plat::pointY(lParam);
  lastX_ = static_cast<float>(x - area.originX) / static_cast<float>(area.width);
  lastY_ = static_cast<float>(y - area.originY) / static_cast<float>(area.height);
  lastFlags_ = mouseFlags(wParam);
  time_ = plat::messageTime();

  const uint32_t pressed = lastFlags_ | io::kFlagPressed;
  const uint32_t released = lastFlags_ | io::kFlagReleased;
  switch (message) {
    case msg::MouseMove:
      if (free >= 2) post(io::kMouseMoveY, lastY_, lastFlags_);
      post(io::kMouseMoveX, lastX_, lastFlags_);
      break;
    case msg::LButtonDown:
      leftHeld_ = true;
      post(io::kMouseDown, 1.0f, pressed);
      break;
    case msg::RButtonDown:
      rightHeld_ = true;
      post(io::kMouseDown + 1, 1.0f, pressed);
      break;
    case msg::LButtonUp:
      leftHeld_ = false;
      post(io::kMouseUp, 0.0f, released);
      break;
    case msg::RButtonUp:
      rightHeld_ = false;
      post(io::kMouseUp + 1, 0.0f, released);
      break;
    case msg::LButtonDblClk: post(io::kMouseDoubleClick, 1.0f, pressed); break;
    case msg::RButtonDblClk: post(io::kMouseDoubleClick + 1, 1.0f, pressed); break;
    default: break;
  }
  return true;
}

void DVMouse::Poll() {
  if (!leftHeld_ && !rightHeld_) return;
  time_ = plat::tickMs();
  post(rightHeld_ ? io::kMouseHeld + 1 : io::kMouseHeld, 1.0f, lastFlags_ | io::kFlagPressed);
}
