// A visit of the shell run in the test's process on the offscreen driver:
// the first screen by game mode, the quit question answered by clicks, a
// main buffer that cannot be made, and the sound devices of the settings.
#include <cerrno>
#include <fstream>
#include <string>

#include "platform/MessageBox.h"
#include "shell/dialogs/MessageBox.h"
#include "shell/entry/ShellVisit.h"
#include "shell/frame/ShellFrame.h"
#include "shell/loop/ShellLoop.h"
#include "shell/screens/Screens.h"
#include "shell/window/WinControl.h"
#include "tests/shell/ShellWindowFixture.h"
#include "toolbox/draw/TBWinBuffer.h"
#include "toolbox/iface/TBIButton.h"
#include "toolbox/settings/TBIni.h"
#include "toolbox/sound/TBSoundDevice.h"

namespace {

using shelltest::ShellWindowTest;

struct FirstScreenCase {
  uint32_t gameMode;
  int32_t screenNumber;
  bool mainMenuShown;
};

class FirstScreen : public ShellWindowTest,
                    public ::testing::WithParamInterface<FirstScreenCase> {};

TEST_P(FirstScreen, TheGameModeChoosesTheScreen) {
  const FirstScreenCase c = GetParam();
  data.gameMode = c.gameMode;
  int32_t number = -1;
  bool menuShown = false;
  bool boxUp = false;
  everyMs(300, {[&] {
                  number = shell::CurrentScreenNumber();
                  menuShown =
                      shell::CurrentScreen() != nullptr && TBIButton::Find(10007) != nullptr;
                  // The Game Finder with no network says so in a message box.
                  boxUp = TBHotspot::Find(shell::kOkButtonId, 0) != nullptr;
                  if (boxUp) pressButton(shell::kOkButtonId);
                },
                [&] {
                  if (boxUp) releaseButton();
                },
                [&] { shell::ExitShell(); }});
  shell::ShellVisit(data);
  EXPECT_EQ(number, c.screenNumber);
  EXPECT_EQ(menuShown, c.mainMenuShown);
  EXPECT_EQ(data.quitRequested, 0);
}

INSTANTIATE_TEST_SUITE_P(ByMode, FirstScreen,
                         ::testing::Values(FirstScreenCase{0, 0, true},
                                           FirstScreenCase{1, 1, false},
                                           FirstScreenCase{3, 2, false},
                                           FirstScreenCase{7, 0, true}));

using ShellQuit = ShellWindowTest;

TEST_F(ShellQuit, CloseAnsweredNoKeepsTheMenuAndYesEndsWithTheQuitRequest) {
  bool menuAfterNo = false;
  everyMs(300, {[&] { plat::postMessage(main, plat::msg::Close); },
                [&] { pressButton(shell::kNoButtonId); }, [&] { releaseButton(); },
                [&] {
                  menuAfterNo = TBIButton::Find(10007) != nullptr && !shell::TheShellLoop().done();
                  plat::postMessage(main, plat::msg::Close);
                },
                [&] { pressButton(shell::kYesButtonId); }, [&] { releaseButton(); }});
  const uint32_t start = plat::tickMs();
  shell::ShellVisit(data);
  EXPECT_TRUE(menuAfterNo);
  EXPECT_EQ(data.quitRequested, 1);
  EXPECT_LT(plat::tickDiff(plat::tickMs(), start), 20000);
  // The main window has its own procedure back.
  EXPECT_EQ(plat::windowProc(main), plat::defaultWindowProc);
}

TEST_F(ShellQuit, TheMenusQuitButtonEndsWithoutAQuestion) {
  int boxes = 0;
  plat::setMessageBoxHandler([&](std::string_view, std::string_view, plat::MessageBoxButtons) {
    ++boxes;
    return plat::MessageBoxAnswer::Ok;
  });
  everyMs(300, {[&] { press(400, 510); }, [&] { release(400, 510); }});
  shell::ShellVisit(data);
  plat::setMessageBoxHandler(nullptr);
  EXPECT_EQ(data.quitRequested, 1);
  EXPECT_EQ(boxes, 0);
}

TEST_F(ShellQuit, ARefusedMainBufferShowsOneFatalBoxAndLeavesNoSoundDevice) {
  auto* const realMaker = shell::MakeFrameBuffer;
  shell::MakeFrameBuffer = [](plat::WindowHandle, int32_t) -> TBWinBuffer* { return nullptr; };
  int boxes = 0;
  std::string caption;
  plat::setMessageBoxHandler([&](std::string_view, std::string_view c, plat::MessageBoxButtons) {
    ++boxes;
    caption = std::string(c);
    return plat::MessageBoxAnswer::Ok;
  });
  shell::ShellVisit(data);
  plat::setMessageBoxHandler(nullptr);
  shell::MakeFrameBuffer = realMaker;
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(caption, shell::kFatalCaption);
  EXPECT_EQ(data.quitRequested, 1);
  EXPECT_EQ(TBSoundDevice::Head(), nullptr);
  EXPECT_EQ(plat::windowProc(main), plat::defaultWindowProc);
}

struct SoundCase {
  const char* settings;
  bool any;
  const char* effects;  // the device of id 3000
  bool streams;         // a device for id 4000
};

class ShellSounds : public ::testing::TestWithParam<SoundCase> {};

TEST_P(ShellSounds, TheSettingsChooseTheDevices) {
  const SoundCase c = GetParam();
  testsupport::TempFolder folder;
  testsupport::ScopedCurrentFolder current(folder.path());
  // The settings file is named after the module, here the test program, and
  // is looked for in the current folder first.
  std::ofstream(folder.file(std::string(program_invocation_short_name) + ".ini")) << c.settings;
  shell::InitShellSounds();
  EXPECT_EQ(TBSoundDevice::Head() != nullptr, c.any);
  TBSoundDevice* effects = TBSoundDevice::FindDevice(3000);
  if (c.effects == nullptr) {
    EXPECT_EQ(effects, nullptr);
  } else {
    ASSERT_NE(effects, nullptr);
    EXPECT_STREQ(effects->GetName(3000), c.effects);
  }
  EXPECT_EQ(TBSoundDevice::FindDevice(4000) != nullptr, c.streams);
  shell::ShutdownShellSounds();
  EXPECT_EQ(TBSoundDevice::Head(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    BySettings, ShellSounds,
    ::testing::Values(SoundCase{"[Prefs]\nInitSounds=0\n", false, nullptr, false},
                      SoundCase{"[Prefs]\nDirectSound=0\n", true, "WAVE audio device", false},
                      SoundCase{"", true, "DirectSound audio device", true}));

}  // namespace
