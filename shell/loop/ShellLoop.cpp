#include "shell/loop/ShellLoop.h"

#include "shell/window/WinControl.h"
#include "toolbox/hotspots/TBHotspot.h"
#include "toolbox/input/TBInput.h"
#include "toolbox/pump/TBProcessMessages.h"

namespace shell {

namespace {
constexpr uint32_t kTabKey = 9, kEnterKey = 13, kEscapeKey = 27;
}  // namespace

void ShellLoop::ProcessInput() {
  if (done()) return;
  // The pointer taken as far from the top: a title bar shown is hidden.
  TheWinControl().TrackCaption(true);
  HandleShellKeys();
  ProgramLoop::ProcessInput();
}

void HandleShellKeys() {
  TBHotspot* captured = TBHotspot::Captured();
  if (captured != nullptr && (captured->flags & kTBHotFocusable))
    TBHotspot::SetFocus(captured->id, false);
  const uint32_t key = TBInput::Frame().key;
  uint32_t focus = 0;
  if (captured == nullptr || key == kTabKey)
    focus = TBHotspot::HandleKey(key, TBInput::Frame().modifiers | kTBKeyWrap);
  TBHotspot* under = TBHotspot::FindAt(TBHotspot::Head());
  const bool enterOnFocusable =
      key == kEnterKey && under != nullptr && (under->flags & kTBHotFocusable);
  if (!enterOnFocusable) TBHotspot::SetFocus(focus, true);
  if (focus != 0 && (key == kEnterKey || key == kEscapeKey)) {
    // The focused button takes the key as a click in this frame's pass.
    TBProcessMessages(0, false);
    TBInput::Poll();
    TBInput::Frame().buttons[kTBLeft] = kTBButtonWentDown;
  }
}

}  // namespace shell
