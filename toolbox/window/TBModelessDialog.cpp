#include "platform/KeyCodes.h"
#include "toolbox/window/TBWindow.h"
#include "toolbox/window/TBWindowState.h"

namespace {

constexpr intptr_t kDialogCodeAllKeys = 4;
constexpr uintptr_t kCommandOk = 1, kCommandCancel = 2;

bool inside(plat::WindowHandle window, plat::WindowHandle dialog) {
  for (plat::WindowHandle w = window; w; w = plat::parentWindow(w))
    if (w == dialog) return true;
  return false;
}

}  // namespace

namespace TBWindow {

bool OfferToModelessDialog(const plat::Message& message) {
  const plat::WindowHandle dialog = TBModelessDialog;
  if (!dialog || !plat::isWindow(dialog) || !inside(message.window, dialog)) return false;
  const bool enterOrEscape =
      message.wParam == plat::vk::Return || message.wParam == plat::vk::Escape;
  if (message.message == plat::msg::KeyDown && enterOrEscape &&
      !(plat::sendMessage(message.window, plat::msg::GetDlgCode, message.wParam, 0) &
        kDialogCodeAllKeys)) {
    plat::sendMessage(dialog, plat::msg::Command,
                      message.wParam == plat::vk::Return ? kCommandOk : kCommandCancel, 0);
    return true;
  }
  plat::translateMessage(message);
  plat::dispatchMessage(message);
  return true;
}

}  // namespace TBWindow
