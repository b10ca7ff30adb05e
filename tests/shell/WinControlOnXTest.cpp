// The window control's modes on an X server with a window manager, as a
// user meets them: the pointer of the X server (xdotool) drags a sizing
// border and the hidden title bar's band, comes to the top edge to reveal
// the title bar, and the window manager's view of each window (xprop,
// xdotool) is read back. Run by run_under_x.sh on a 1280 x 1024 desktop.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/Video.h"
#include "platform/Window.h"
#include "shell/window/WinControl.h"
#include "tests/shell/WinControlSetup.h"
#include "toolbox/pump/TBProcessMessages.h"

namespace {

using namespace shell;
namespace ws = plat::ws;

constexpr char kTitle[] = "WinControlOnX";
using shelltest::kAllFlags;

std::string run(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) out += buffer;
  return out;
}

class WinControlOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::startVideo()) << plat::videoError();
    ASSERT_EQ(plat::videoDriverName(), "x11") << "run under X by run_under_x.sh";
    plat::registerWindowClass({"WinControlOnXMain", plat::defaultWindowProc, 0});
    main =
        plat::createWindow("WinControlOnXMain", kTitle, ws::Visible | ws::Caption, 0, 0, 640, 480);
    ASSERT_TRUE(main);
    TBMainWindow = main;
  }
  void TearDown() override {
    if (control) {
      control->Destroy();
      control->RestoreWindow();
      control.reset();
    }
    if (plat::isWindow(main)) plat::destroyWindow(main);
    TBMainWindow = plat::kNoWindow;
    plat::destroyAllWindows();
    plat::stopVideo();
  }
  WinControl& make(int32_t mode, uint32_t flags = kAllFlags) {
    control = shelltest::makeWinControl(mode, flags, kTitle);
    settle();
    return *control;
  }
  // Runs the program's side (its messages, the X events) for a while.
  void pumpFor(int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      TBProcessMessages(0, false);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  bool pumpUntil(const std::function<bool()>& done, int ms = 5000) {
    for (int waited = 0; waited < ms; waited += 50) {
      if (done()) return true;
      pumpFor(50);
    }
    return done();
  }
  // Until the window's place has stood still for a while.
  void settle() {
    plat::WindowRect last{-1, -1, -1, -1};
    for (int i = 0; i < 40; ++i) {
      pumpFor(100);
      const plat::WindowRect r = plat::windowRect(main);
      if (r.x == last.x && r.y == last.y && r.width == last.width && r.height == last.height &&
          i > 5)
        return;
      last = r;
    }
  }
  std::string xid() {
    const std::string id = run(std::string("xdotool search --name '^") + kTitle + "$' | head -n 1");
    return id.substr(0, id.find('\n'));
  }
  // The window manager's frame about the window: left, right, top, bottom.
  std::string frameExtents() {
    return run("xprop -id " + xid() + " _NET_FRAME_EXTENTS | sed -n 's/.* = //p'");
  }
  int frameTop() {
    int left = 0, right = 0, top = -1;
    std::sscanf(frameExtents().c_str(), "%d, %d, %d", &left, &right, &top);
    return top;
  }
  std::string sizeHints() { return run("xprop -id " + xid() + " WM_NORMAL_HINTS"); }
  // The desktop's picture, kept in the folder ULMARA_X_PICTURES names (if any).
  void picture(const std::string& name) {
    if (const char* folder = std::getenv("ULMARA_X_PICTURES"))
      run(std::string("import -window root '") + folder + "/" + name + ".png'");
  }
  // A drag by the X server's pointer between two screen points, the
  // program running between the steps as a hand's would.
  void drag(int fromX, int fromY, int toX, int toY) {
    run("xdotool mousemove " + std::to_string(fromX) + " " + std::to_string(fromY));
    pumpFor(200);
    run("xdotool mousedown 1");
    pumpFor(300);
    for (int step = 1; step <= 5; ++step) {
      const int x = fromX + (toX - fromX) * step / 5, y = fromY + (toY - fromY) * step / 5;
      run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y));
      pumpFor(100);
    }
    run("xdotool mouseup 1");
    settle();
  }

  plat::WindowHandle main;
  std::unique_ptr<WinControl> control;
};

TEST_F(WinControlOnX, TheWindowedModeSizesByItsBordersWithinItsLimits) {
  WinControl& w = make(win_mode::kWindowed);
  EXPECT_EQ(frameTop(), 0) << frameExtents();  // the title bar hidden
  const std::string hints = sizeHints();
  EXPECT_NE(hints.find("minimum size: 320 by 240"), std::string::npos) << hints;
  EXPECT_NE(hints.find("maximum size: 1280 by 1024"), std::string::npos) << hints;
  const plat::WindowRect r = plat::windowRect(main);
  ASSERT_EQ(r.width, 800);
  drag(r.x + r.width - 2, r.y + r.height - 2, r.x + r.width + 198, r.y + r.height + 98);
  const plat::WindowRect grown = plat::windowRect(main);
  picture("resized-by-its-border");
  EXPECT_NEAR(grown.width, 1000, 4);
  EXPECT_NEAR(grown.height, 700, 4);
  EXPECT_EQ(grown.x, r.x);
  EXPECT_EQ(w.info().childWidth, grown.width);
  EXPECT_EQ(plat::windowRect(w.child()).width, grown.width);
  // Smaller than the smallest window it does not go.
  drag(grown.x + grown.width - 2, grown.y + grown.height - 2, grown.x + 50, grown.y + 50);
  EXPECT_EQ(plat::windowRect(main).width, kMinimumWidth);
  EXPECT_EQ(plat::windowRect(main).height, kMinimumHeight);
  // The left edge sizes too.
  const plat::WindowRect small = plat::windowRect(main);
  drag(small.x + 1, small.y + small.height / 2, small.x - 99, small.y + small.height / 2);
  EXPECT_NEAR(plat::windowRect(main).width, kMinimumWidth + 100, 4);
  EXPECT_NEAR(plat::windowRect(main).x, small.x - 100, 4);
}

TEST_F(WinControlOnX, TheHiddenTitleBarsBandDragsTheWindowAndThePointerRevealsTheTitleBar) {
  WinControl& w = make(win_mode::kWindowed);
  const plat::WindowRect r = plat::windowRect(main);
  drag(r.x + 400, r.y + 10, r.x + 300, r.y + 60);
  const plat::WindowRect moved = plat::windowRect(main);
  EXPECT_NEAR(moved.x, r.x - 100, 4);
  EXPECT_NEAR(moved.y, r.y + 50, 4);
  EXPECT_EQ(moved.width, 800);
  for (int time = 0; time < 3; ++time) {
    // The pointer at the window's top edge: the title bar shows.
    const plat::WindowRect at = plat::windowRect(main);
    run("xdotool mousemove " + std::to_string(at.x + 400) + " " + std::to_string(at.y + 5));
    pumpFor(300);
    w.TrackCaption(false);
    EXPECT_EQ(w.captionState(), caption::kShown);
    EXPECT_TRUE(pumpUntil([&] { return frameTop() > 0; })) << frameExtents();
    if (time == 0) picture("title-bar-revealed");
    // Away from it, the title bar goes again.
    run("xdotool mousemove " + std::to_string(at.x + 400) + " " + std::to_string(at.y + 300));
    pumpFor(300);
    w.TrackCaption(false);
    EXPECT_EQ(w.captionState(), caption::kHidden);
    EXPECT_TRUE(pumpUntil([&] { return frameTop() == 0; })) << frameExtents();
    settle();
    if (time == 0) picture("title-bar-hidden");
  }
  // The window stands where it stood, within the window manager's border.
  EXPECT_NEAR(plat::windowRect(main).x, moved.x, 2);
  EXPECT_NEAR(plat::windowRect(main).y, moved.y, 2);
  EXPECT_EQ(plat::windowRect(main).width, 800);
  EXPECT_EQ(plat::windowRect(main).height, 600);
  // Without the flag the band does not drag.
  w.SetFlags(kAllFlags & ~win_flag::kDraggableCaption);
  settle();
  const plat::WindowRect before = plat::windowRect(main);
  drag(before.x + 400, before.y + 10, before.x + 300, before.y + 60);
  EXPECT_EQ(plat::windowRect(main).x, before.x);
  EXPECT_EQ(plat::windowRect(main).y, before.y);
}

TEST_F(WinControlOnX, TheFixedWindowHasItsFrameAndKeepsItsSize) {
  make(win_mode::kFixedWindow, kAllFlags & ~win_flag::kCaptionStep);
  EXPECT_GT(frameTop(), 0) << frameExtents();
  picture("fixed-window");
  const std::string hints = sizeHints();
  EXPECT_NE(hints.find("minimum size: 800 by 600"), std::string::npos) << hints;
  EXPECT_NE(hints.find("maximum size: 800 by 600"), std::string::npos) << hints;
  const plat::WindowRect r = plat::windowRect(main);
  drag(r.x + r.width - 2, r.y + r.height - 2, r.x + r.width + 198, r.y + r.height + 98);
  EXPECT_EQ(plat::windowRect(main).width, 800);
  EXPECT_EQ(plat::windowRect(main).height, 600);
}

TEST_F(WinControlOnX, FullScreenCoversTheDesktopAndSwitchesToTheWindowAndBack) {
  WinControl& w = make(win_mode::kFullScreen);
  const auto geometry = [&] {
    const std::string g =
        run("xdotool getwindowgeometry " + xid() + " | sed -n 's/.*Geometry: //p'");
    return g.substr(0, g.find('\n'));
  };
  EXPECT_TRUE(pumpUntil([&] { return geometry() == "1280x1024"; })) << geometry();
  w.SetMode(win_mode::kWindowed);
  EXPECT_TRUE(pumpUntil([&] { return geometry() == "800x600"; })) << geometry();
  EXPECT_EQ(frameTop(), 0) << frameExtents();
  w.SetMode(win_mode::kFullScreen);
  EXPECT_TRUE(pumpUntil([&] { return geometry() == "1280x1024"; })) << geometry();
}

}  // namespace
