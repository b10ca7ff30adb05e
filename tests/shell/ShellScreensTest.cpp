// The shell's screens on the offscreen driver: switching between numbered
// screens, interface files in folders, modal dialogs and the message box
// answered by clicks on its buttons.
#include <filesystem>
#include <functional>
#include <string>

#include "shell/dialogs/MessageBox.h"
#include "shell/menus/MainMenu.h"
#include "shell/screens/Screens.h"
#include "shell/text/KVTextControl.h"
#include "tests/shell/ShellWindowFixture.h"
#include "toolbox/draw/TBWinBuffer.h"
#include "toolbox/files/TBDirectory.h"
#include "toolbox/iface/TBIButton.h"
#include "toolbox/window/TBWindow.h"
#include "toolbox/window/TBWindowState.h"

namespace {

using shelltest::ShellWindowTest;

// The screens draw into a main buffer bound to the program's window.
class ShellScreens : public ShellWindowTest {
 protected:
  void SetUp() override {
    ShellWindowTest::SetUp();
    TBMainWindow = main;
    screen = std::make_unique<TBWinBuffer>(main, 16, true);
    screen->MakeCurrent();
    shell::ResetScreens();
    shell::InstallMenus();
  }
  void TearDown() override {
    shell::ResetScreens();
    screen.reset();
    TBHotspot::ResetAll();
    ShellWindowTest::TearDown();
  }
  std::unique_ptr<TBWinBuffer> screen;
};

int gSetups = 0;
int32_t countingSetup(shell::ProgInterface*, const char*) { return ++gSetups; }

std::string gRefused;
void noteRefused(const char* name) { gRefused = name; }

TEST_F(ShellScreens, AnInterfaceThatCannotBeLoadedIsToldToTheHandler) {
  gRefused.clear();
  shell::SetRefusedScreenHandler(noteRefused);
  EXPECT_EQ(shell::LoadScreen("NoSuchScreen.tbi", nullptr, countingSetup, nullptr), 0);
  EXPECT_EQ(shell::CurrentScreen(), nullptr);
  EXPECT_EQ(gRefused, "NoSuchScreen.tbi");
  gRefused.clear();
  EXPECT_NE(shell::LoadScreen("MainMenu.tbi", nullptr, nullptr, nullptr), 1);
  EXPECT_NE(shell::CurrentScreen(), nullptr);
  EXPECT_TRUE(gRefused.empty());
  shell::SetRefusedScreenHandler(nullptr);
}

TEST_F(ShellScreens, SwitchingGoesBackFromSettingsAndLeavesTheCurrentScreenAlone) {
  gSetups = 0;
  shell::SetScreenEntry(shell::screen::kFlyNow, {"MainMenu.tbi", nullptr, countingSetup});
  shell::SetScreenEntry(shell::screen::kPilotData, {"MainMenu.tbi", nullptr, countingSetup});
  EXPECT_EQ(shell::SwitchScreen(shell::screen::kFlyNow), 1);
  EXPECT_EQ(shell::SwitchScreen(shell::screen::kFlyNow), shell::screen::kFlyNow);
  EXPECT_EQ(gSetups, 1) << "the current screen is neither loaded nor set up again";
  shell::SwitchScreen(shell::screen::kPilotData);
  EXPECT_EQ(shell::PreviousScreenNumber(), shell::screen::kFlyNow);
  shell::SwitchScreen(shell::PreviousScreenNumber());
  EXPECT_EQ(shell::CurrentScreenNumber(), shell::screen::kFlyNow);
  EXPECT_EQ(gSetups, 3);
  shell::ProgInterface* shown = shell::CurrentScreen();
  EXPECT_EQ(shell::SwitchScreen(shell::screen::kKeepCurrent), shell::screen::kGraphics);
  EXPECT_EQ(shell::CurrentScreen(), shown);
  EXPECT_NE(TBIButton::Find(10007), nullptr);
}

TEST(InterfaceFiles, ThePaletteIsNamedAfterTheFileWithoutItsFolder) {
  char name[64];
  for (auto [file, palette] :
       {std::pair{"sub\\X.tbi", "X.pal"}, {"a/b/Menu.TBI", "Menu.pal"}, {"Plain", "Plain.pal"}}) {
    shell::PaletteNameOf(file, name, sizeof name);
    EXPECT_STREQ(name, palette) << file;
  }
}

TEST(InterfaceFiles, AFailedLoadLeavesTheCurrentFolderAsItWas) {
  testsupport::TempFolder folder;
  testsupport::ScopedCurrentFolder current(folder.path());
  std::filesystem::create_directories(folder.file("sub"));
  const std::filesystem::path before = std::filesystem::current_path();
  for (const char* name : {"sub\\Missing.tbi", "sub/Missing.tbi", "nowhere\\X.tbi", "X.tbi"}) {
    EXPECT_EQ(shell::ProgInterface::Create(name, shell::interface_type::kFullScreen, nullptr),
              nullptr)
        << name;
    EXPECT_EQ(std::filesystem::current_path(), before) << name;
  }
}

// A step that acts once the box's button is up.
std::function<void()> whenShown(uint32_t button, std::function<void()> act) {
  return shelltest::whenReady([button] { return TBHotspot::Find(button, 0) != nullptr; },
                              std::move(act));
}

uint32_t endWithTwiceTheId(uint32_t id, uint32_t events) {
  TBHotspot* h = TBHotspot::Find(id, 0);
  TBWindow::EndDialog(TBWindowOfBuffer(h->buffer), intptr_t(id) * 2);
  return events;
}

TEST_F(ShellScreens, AModalDialogEndsWithTheValueItsHandlerGives) {
  everyMs(100, {whenShown(shell::kOkButtonId, [&] { pressButton(shell::kOkButtonId); }),
                [&] { releaseButton(); }});
  // The box's own setup shows the OK layout only.
  EXPECT_EQ(shell::DoModalInterface(shell::kMessageBoxFile, endWithTwiceTheId,
                                    shell::MessageBoxSetup, nullptr),
            2 * intptr_t(shell::kOkButtonId));
  EXPECT_EQ(shell::DoModalInterface("NoSuchDialog.tbi", endWithTwiceTheId, nullptr, nullptr), 0);
}

TEST_F(ShellScreens, TheBoxAnswersByItsButtonsAndNeverRepeatsAnEarlierYes) {
  struct Case {
    int32_t kind;
    uint32_t button;  // 0: the box is closed without one
    int32_t answer;
  };
  for (Case c : {Case{shell::kMessageOk, shell::kOkButtonId, shell::kAnswerOk},
                 Case{shell::kMessageYesNo, shell::kYesButtonId, shell::kAnswerYes},
                 Case{shell::kMessageYesNo, 0, shell::kAnswerNo},
                 Case{shell::kMessageYesNo, shell::kNoButtonId, shell::kAnswerNo}}) {
    if (c.button != 0) {
      everyMs(100, {whenShown(c.button, [&] { pressButton(c.button); }), [&] { releaseButton(); }});
    } else {
      everyMs(100, {whenShown(shell::kNoButtonId,
                              [&] { plat::postMessage(TBModalDialogWindow, plat::msg::Close); })});
    }
    EXPECT_EQ(shell::ShowMessage(c.kind, "Save the pilot?"), c.answer) << c.button;
  }
  EXPECT_EQ(shell::ShowMessage(1, "a kind of its own"), shell::kNoMessageBox);
  EXPECT_EQ(shell::ShowMessage(2, "a kind of its own"), shell::kNoMessageBox);
}

TEST_F(ShellScreens, ALongTextIsCutAndAMissingBoxAnswersMinusOne) {
  const std::string longText(1500, 'w');
  size_t shownLength = 0;
  everyMs(100, {whenShown(shell::kOkButtonId,
                          [&] {
                            shownLength =
                                std::string(shell::KVTextGetText(shell::kMessageTextId)).size();
                            pressButton(shell::kOkButtonId);
                          }),
                [&] { releaseButton(); }});
  EXPECT_EQ(shell::ShowMessage(shell::kMessageOk, longText.c_str()), shell::kAnswerOk);
  EXPECT_EQ(shownLength, size_t(shell::kMessageTextMax));
  TBVolume::CloseAll();
  EXPECT_EQ(shell::ShowMessage(shell::kMessageYesNo, "no box"), shell::kNoMessageBox);
}

}  // namespace
