// The window control's three modes on the offscreen driver: the main
// window's frame and placement in each, a switch between them while the
// menus run, the size limits, the hit-testing of its borders and hidden
// title bar, the caption reveal, the user's resizing and the commands the
// control holds back. tests/shell/WinControlOnXTest.cpp does the same with a
// window manager's hands.

#include <gtest/gtest.h>

#include "platform/Cursor.h"
#include "platform/MessageQueue.h"
#include "platform/Presenter.h"
#include "platform/Video.h"
#include "platform/Window.h"
#include "platform/WindowSyntheticInput.h"
#include "shell/window/WinControl.h"
#include "tests/shell/WinControlSetup.h"
#include "toolbox/draw/TBWinBuffer.h"
#include "toolbox/pump/TBProcessMessages.h"

namespace {

using namespace shell;
namespace ws = plat::ws;
namespace hit = plat::hit;

constexpr uint32_t kProgramStyle = ws::Visible | ws::Caption | ws::SysMenu;
using shelltest::kAllFlags;

class WinControlModes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::startVideo()) << plat::videoError();
    plat::registerWindowClass({"WinControlTestMain", plat::defaultWindowProc, 0});
    main = plat::createWindow("WinControlTestMain", "program", kProgramStyle, 0, 0, 640, 480);
    ASSERT_TRUE(main);
    TBMainWindow = main;
    screen = plat::screenSize();
    ASSERT_GT(screen.width, 800);
  }
  void TearDown() override {
    control.reset();
    if (plat::isWindow(main)) plat::destroyWindow(main);
    TBMainWindow = plat::kNoWindow;
    plat::destroyAllWindows();
    plat::discardMessages();
    plat::stopVideo();
  }
  WinControl& make(int32_t mode, uint32_t flags = kAllFlags) {
    control = shelltest::makeWinControl(mode, flags, "program");
    return *control;
  }
  void pump() {
    for (int i = 0; i < 5; ++i) TBProcessMessages(0, false);
  }
  // The screen point of a client point of the main window.
  intptr_t hitAt(int x, int y) {
    plat::clientToScreen(main, &x, &y);
    return plat::hitTest(main, x, y);
  }

  plat::WindowHandle main;
  plat::ScreenSize screen;
  std::unique_ptr<WinControl> control;
};

TEST_F(WinControlModes, EachModeGivesTheMainWindowItsFrameAndPlaceAndTheChildFillsIt) {
  const int centredX = (screen.width - 800) / 2 / 4 * 4, centredY = (screen.height - 600) / 2;
  const struct {
    const char* name;
    int32_t mode;
    uint32_t flags;
    bool caption, resizable;
    plat::WindowRect place;
  } cases[] = {
      {"windowed, title bar hidden",
       win_mode::kWindowed,
       kAllFlags,
       false,
       true,
       {centredX, centredY, 800, 600}},
      {"windowed, no caption step",
       win_mode::kWindowed,
       kAllFlags & ~win_flag::kCaptionStep,
       true,
       true,
       {centredX, centredY, 800, 600}},
      {"fixed",
       win_mode::kFixedWindow,
       kAllFlags & ~win_flag::kCaptionStep,
       true,
       false,
       {centredX, centredY, 800, 600}},
  };
  for (const auto& c : cases) {
    WinControl& w = make(c.mode, c.flags);
    const uint32_t style = plat::windowStyle(main);
    EXPECT_EQ((style & ws::Caption) == ws::Caption, c.caption) << c.name;
    EXPECT_EQ((style & ws::ThickFrame) != 0, c.resizable) << c.name;
    EXPECT_EQ(plat::windowStyle(main) & ws::Visible, ws::Visible) << c.name;
    const plat::WindowRect r = plat::windowRect(main);
    EXPECT_EQ(r.x, c.place.x) << c.name;
    EXPECT_EQ(r.y, c.place.y) << c.name;
    EXPECT_EQ(r.width, c.place.width) << c.name;
    EXPECT_EQ(r.height, c.place.height) << c.name;
    const plat::WindowRect child = plat::windowRect(w.child());
    EXPECT_EQ(child.x, 0) << c.name;
    EXPECT_EQ(child.width, r.width) << c.name;
    EXPECT_EQ(child.height, r.height) << c.name;
    ASSERT_NE(plat::Presenter::of(main), nullptr) << c.name;
    EXPECT_FALSE(plat::Presenter::of(main)->isFullScreen()) << c.name;
    w.Destroy();
    // The program's window has its own frame back.
    EXPECT_EQ(plat::windowStyle(main) & ~ws::Visible, kProgramStyle & ~ws::Visible) << c.name;
    w.RestoreWindow();
    control.reset();
  }
}

TEST_F(WinControlModes, TheModesSwitchWhileTheMenusRunAndFullScreenKeepsTheProgramsFrame) {
  WinControl& w = make(win_mode::kFullScreen);
  ASSERT_NE(plat::Presenter::of(main), nullptr);
  EXPECT_TRUE(plat::Presenter::of(main)->isFullScreen());
  EXPECT_EQ(plat::windowStyle(main) & ~ws::Visible, kProgramStyle & ~ws::Visible);
  TBWinBuffer* buffer = w.mainBuffer();

  w.SetMode(win_mode::kWindowed);
  EXPECT_FALSE(plat::Presenter::of(main)->isFullScreen());
  EXPECT_EQ(plat::windowStyle(main) & ws::ThickFrame, ws::ThickFrame);
  EXPECT_EQ(plat::windowStyle(main) & ws::Caption, 0u);  // hidden until revealed
  w.SetMode(win_mode::kFixedWindow);
  EXPECT_EQ(plat::windowStyle(main) & ws::ThickFrame, 0u);
  w.SetSize(640, 480);  // the fixed window follows the size at once
  EXPECT_EQ(plat::windowRect(main).width, 640);
  EXPECT_EQ(plat::windowRect(w.child()).height, 480);
  w.SetSize(800, 600);
  // A style set for the mode in use applies at once.
  w.SetFlags(kAllFlags & ~win_flag::kCaptionStep);
  w.SetFixedStyle(ws::Visible | ws::Caption | ws::ThickFrame);
  EXPECT_EQ(plat::windowStyle(main) & ws::ThickFrame, ws::ThickFrame);
  w.SetMode(win_mode::kFullScreen);
  EXPECT_TRUE(plat::Presenter::of(main)->isFullScreen());
  EXPECT_EQ(plat::windowStyle(main) & ~ws::Visible, kProgramStyle & ~ws::Visible);
  EXPECT_EQ(plat::windowRect(w.child()).width, 800);
  // The screens drew into one buffer all along.
  EXPECT_EQ(w.mainBuffer(), buffer);
  w.Destroy();
  w.RestoreWindow();
}

TEST_F(WinControlModes, ThePlacementStaysOnTheScreenAtLeastTheSmallestWindow) {
  WinControl& w = make(win_mode::kWindowed);
  // The user's resizing went to a remembered place off the screen's edge.
  plat::injectWindowEvent(main, plat::WindowEvent::Moved, screen.width - 100, screen.height - 50);
  plat::injectWindowEvent(main, plat::WindowEvent::Resized, 200, 100);
  pump();
  EXPECT_EQ(w.info().childWidth, 200);
  const plat::WindowRect r = w.ComputePlacement(main);
  EXPECT_EQ(r.width, kMinimumWidth);
  EXPECT_EQ(r.height, kMinimumHeight);
  EXPECT_LE(r.x + 200, screen.width);
  EXPECT_EQ(r.x % 4, 0);
  EXPECT_LE(r.y + 100, screen.height);
  const plat::MinMaxInfo limits = plat::sizeLimits(main);
  EXPECT_EQ(limits.minTrackWidth, kMinimumWidth);
  EXPECT_EQ(limits.minTrackHeight, kMinimumHeight);
  EXPECT_EQ(limits.maxTrackWidth, screen.width);
  EXPECT_EQ(limits.maxTrackHeight, screen.height);
  w.Destroy();
  w.RestoreWindow();
}

TEST_F(WinControlModes, TheUsersResizingIsRememberedAndTheChildFollowsWithTheBufferKept) {
  WinControl& w = make(win_mode::kWindowed);
  TBWinBuffer* buffer = w.mainBuffer();
  plat::injectWindowEvent(main, plat::WindowEvent::Resized, 1000, 700);
  pump();
  EXPECT_EQ(w.info().childWidth, 1000);
  EXPECT_EQ(w.info().childHeight, 700);
  EXPECT_EQ(plat::windowRect(w.child()).width, 1000);
  EXPECT_EQ(plat::windowRect(w.child()).height, 700);
  EXPECT_EQ(w.bufferWidth(), 1000);
  // The picture is the menus' size, scaled into the window by the presenter.
  EXPECT_EQ(w.mainBuffer(), buffer);
  EXPECT_EQ(buffer->width(), 800);
  // Maximised, the window is the setting "MainFullScreen"; restored, not.
  plat::injectWindowEvent(main, plat::WindowEvent::Maximized);
  pump();
  EXPECT_EQ(w.info().mainFullScreen, 1);
  plat::injectWindowEvent(main, plat::WindowEvent::Restored);
  pump();
  EXPECT_EQ(w.info().mainFullScreen, 0);
  EXPECT_EQ(w.info().childWidth, 1000);
  w.Destroy();
  w.RestoreWindow();
}

TEST_F(WinControlModes, TheBordersSizeOnlyTheWindowedModeAndTheHiddenCaptionDragsWithItsFlag) {
  const struct {
    const char* name;
    int32_t mode;
    uint32_t flags;
    intptr_t corner, edge, band, middle;
  } cases[] = {
      {"windowed", win_mode::kWindowed, kAllFlags, hit::BottomRight, hit::Left, hit::Caption,
       hit::Client},
      {"windowed without sizing borders", win_mode::kWindowed,
       kAllFlags & ~win_flag::kSizingBorders, hit::Nowhere, hit::Nowhere, hit::Caption,
       hit::Client},
      {"windowed, caption not draggable", win_mode::kWindowed,
       kAllFlags & ~win_flag::kDraggableCaption, hit::BottomRight, hit::Left, hit::Nowhere,
       hit::Client},
      {"windowed, title bar always shown", win_mode::kWindowed, kAllFlags & ~win_flag::kCaptionStep,
       hit::Client, hit::Client, hit::Client, hit::Client},
  };
  for (const auto& c : cases) {
    WinControl& w = make(c.mode, c.flags);
    EXPECT_EQ(hitAt(798, 598), c.corner) << c.name;
    EXPECT_EQ(hitAt(1, 300), c.edge) << c.name;
    EXPECT_EQ(hitAt(400, 10), c.band) << c.name;
    EXPECT_EQ(hitAt(400, 300), c.middle) << c.name;
    w.Destroy();
    w.RestoreWindow();
    control.reset();
  }
  // A fixed window that could be sized is not: its borders are nowhere.
  WinControl& fixed = make(win_mode::kFixedWindow, kAllFlags & ~win_flag::kCaptionStep);
  fixed.SetFixedStyle(ws::Visible | ws::ThickFrame);
  EXPECT_EQ(hitAt(798, 598), hit::Nowhere);
  EXPECT_EQ(hitAt(400, 300), hit::Client);
  fixed.Destroy();
  fixed.RestoreWindow();
}

TEST_F(WinControlModes, ThePointerAtTheTopRevealsTheTitleBarAndTheForcedStepHidesIt) {
  WinControl& w = make(win_mode::kWindowed);
  const plat::WindowRect r = plat::windowRect(main);
  EXPECT_EQ(w.captionState(), caption::kHidden);
  plat::setCursorPosition(r.x + 400, r.y + 5);
  w.TrackCaption(false);
  EXPECT_EQ(w.captionState(), caption::kShown);
  EXPECT_EQ(plat::windowStyle(main) & ws::Caption, ws::Caption);
  EXPECT_EQ(plat::windowRect(main).y, r.y);  // the client stays where it was
  // On the title bar above the window it stays; below the band it goes.
  plat::setCursorPosition(r.x + 400, r.y - 10);
  w.TrackCaption(false);
  EXPECT_EQ(w.captionState(), caption::kShown);
  plat::setCursorPosition(r.x + 400, r.y + 300);
  w.TrackCaption(false);
  EXPECT_EQ(w.captionState(), caption::kHidden);
  EXPECT_EQ(plat::windowStyle(main) & ws::Caption, 0u);
  plat::setCursorPosition(r.x + 400, r.y + 5);
  w.TrackCaption(false);
  w.TrackCaption(true);
  EXPECT_EQ(w.captionState(), caption::kHidden);
  w.Destroy();
  w.RestoreWindow();
  control.reset();

  // Full screen has no title bar to reveal.
  WinControl& full = make(win_mode::kFullScreen);
  plat::setCursorPosition(0, 0);
  full.TrackCaption(false);
  EXPECT_EQ(full.captionState(), caption::kHidden);
  EXPECT_EQ(plat::windowStyle(main) & ~ws::Visible, kProgramStyle & ~ws::Visible);
  full.Destroy();
  full.RestoreWindow();
}

TEST_F(WinControlModes, NeitherSizingNorTheScreenSaverActsOnTheFullScreenWindow) {
  WinControl& w = make(win_mode::kFullScreen);
  const plat::WindowRect before = plat::windowRect(main);
  EXPECT_EQ(plat::sendMessage(main, plat::msg::SysCommand, plat::sc::Size, 0), 0);
  EXPECT_EQ(plat::sendMessage(main, plat::msg::SysCommand, plat::sc::ScreenSave, 0), 0);
  EXPECT_EQ(plat::windowRect(main).width, before.width);
  // Its borders, if it had any, are nowhere.
  EXPECT_EQ(hitAt(0, 0), hit::Client);
  w.Destroy();
  w.RestoreWindow();
  control.reset();
  // On a screen no wider than the window, restore and maximise are held back too.
  WinControl& narrow = make(win_mode::kFixedWindow);
  narrow.SetSize(screen.width, 600);
  plat::sendMessage(main, plat::msg::SysCommand, plat::sc::Maximize, 0);
  EXPECT_FALSE(plat::isMaximized(main));
  narrow.SetMode(win_mode::kWindowed);
  plat::sendMessage(main, plat::msg::SysCommand, plat::sc::Maximize, 0);
  EXPECT_TRUE(plat::isMaximized(main));
  narrow.Destroy();
  narrow.RestoreWindow();
}

}  // namespace
