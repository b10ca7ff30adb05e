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
  // Read once the screen of the mode is up; a loaded machine gets there late.
  const auto screenUp = [&] {
    return shell::CurrentScreen() != nullptr && shell::CurrentScreenNumber() == c.screenNumber &&
           (!c.mainMenuShown || TBIButton::Find(10007) != nullptr);
  };
  const auto read = [&] {
    number = shell::CurrentScreenNumber();
    menuShown = shell::CurrentScreen() != nullptr && TBIButton::Find(10007) != nullptr;
  };
  // The Game Finder with no network says so in a message box a few frames
  // after its screen; with a network there is none.
  const auto boxShown = [&] { return TBHotspot::Find(shell::kOkButtonId, 0) != nullptr; };
  const int boxTicks = c.screenNumber == shell::screen::kGameFinder ? 20 : 0;
  everyMs(100, {shelltest::whenReady(screenUp, read, 150),
                shelltest::whenReady(
                    boxShown,
                    [&] {
                      boxUp = boxShown();
                      if (boxUp) pressButton(shell::kOkButtonId);
                    },
                    boxTicks),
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
  const auto menuUp = [] {
    return TBIButton::Find(10007) != nullptr && TBHotspot::Find(shell::kNoButtonId, 0) == nullptr;
  };
  const auto boxUp = [] { return TBHotspot::Find(shell::kYesButtonId, 0) != nullptr; };
  everyMs(100, {shelltest::whenReady(menuUp, [&] { plat::postMessage(main, plat::msg::Close); }),
                shelltest::whenReady(boxUp, [&] { pressButton(shell::kNoButtonId); }),
                [&] { releaseButton(); },
                shelltest::whenReady(menuUp,
                                     [&] {
                                       menuAfterNo = menuUp() && !shell::TheShellLoop().done();
                                       plat::postMessage(main, plat::msg::Close);
                                     }),
                shelltest::whenReady(boxUp, [&] { pressButton(shell::kYesButtonId); }),
                [&] { releaseButton(); }});
  const uint32_t start = plat::tickMs();
  shell::ShellVisit(data);
  EXPECT_TRUE(menuAfterNo);
  EXPECT_EQ(data.quitRequested, 1);
  EXPECT_LT(plat::tickDiff(plat::tickMs(), start), 30000);
  // The main window has its own procedure back.
  EXPECT_EQ(plat::windowProc(main), plat::defaultWindowProc);
}

TEST_F(ShellQuit, TheMenusQuitButtonEndsWithoutAQuestion) {
  int boxes = 0;
  plat::setMessageBoxHandler([&](std::string_view, std::string_view, plat::MessageBoxButtons) {
    ++boxes;
    return plat::MessageBoxAnswer::Ok;
  });
  everyMs(100, {shelltest::whenReady([] { return TBIButton::Find(10007) != nullptr; },
                                     [&] { press(400, 510); }),
                [&] { release(400, 510); }});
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
