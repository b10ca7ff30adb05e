// The message box's screen: the layout of its kind shown, the other hidden,
// and its buttons ending the dialog with their answers.
#include "shell/dialogs/MessageBox.h"
#include "shell/frame/ShellFrame.h"
#include "shell/loop/ShellLoop.h"
#include "shell/menus/MainMenu.h"
#include "shell/screens/Screens.h"
#include "shell/text/KVTextControl.h"
#include "toolbox/input/TBInput.h"
#include "toolbox/window/TBWindow.h"

namespace shell {

namespace {

constexpr uint32_t kHiddenAndDisabled = kTBHotHidden | kTBHotDisabled;
bool gShown = false;

void showControl(uint32_t id, bool shown) {
  if (shown)
    TBHotspot::ClearFlags(kHiddenAndDisabled, uint32_t(id), 0);
  else
    TBHotspot::SetFlags(kHiddenAndDisabled, uint32_t(id), 0);
}

bool runMessageBox() {
  gShown = false;
  DoModalInterface(kMessageBoxFile, MessageBoxHandler, MessageBoxSetup, &TheShellLoop());
  return gShown;
}

}  // namespace

int32_t MessageBoxSetup(ProgInterface*, const char*) {
  gShown = true;
  const bool yesNo = MessageBoxKind() == kMessageYesNo;
  showControl(kOkLayoutId, !yesNo);
  showControl(kOkButtonId, !yesNo);
  showControl(kYesNoLayoutId, yesNo);
  showControl(kYesButtonId, yesNo);
  showControl(kNoButtonId, yesNo);
  showControl(kMessageTextId, true);
  KVTextSetText(kMessageTextId, MessageBoxText());
  return 0;
}

uint32_t MessageBoxHandler(uint32_t id, uint32_t events) {
  if (!MessageBoxAnswer(int32_t(id))) return events;
  TBHotspot* button = TBHotspot::Find(id, 0);
  if (button != nullptr) TBWindow::EndDialog(TBWindowOfBuffer(button->buffer), intptr_t(id));
  return events;
}

void InstallMenus() {
  SetScreenEntry(screen::kMainMenu, {kMainMenuFile, MainMenuHandler, MainMenuSetup});
  SetMessageBoxRunner(runMessageBox);
}

}  // namespace shell
