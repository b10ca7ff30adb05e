#pragma once
// A program's stand-in for the shell's in-process tests: a main window of
// the menus' size on the offscreen driver, the shell's art volume of the
// game folder opened, a scratch folder current, and timers that act while
// the shell's frames run.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/MessageQueue.h"
#include "platform/Video.h"
#include "platform/Window.h"
#include "platform/WindowSyntheticInput.h"
#include "platform/WindowTimer.h"
#include "records/TransData.h"
#include "tests/support/TempFolder.h"
#include "toolbox/files/TBVolume.h"
#include "toolbox/hotspots/TBHotspot.h"
#include "toolbox/input/TBInput.h"
#include "toolbox/pump/TBProcessMessages.h"

namespace shelltest {

// Steps run one after another, one on each tick of a timer of the main window.
inline std::vector<std::function<void()>>& steps() {
  static std::vector<std::function<void()>> s;
  return s;
}

inline void runNextStep(plat::WindowHandle window, uint32_t, uintptr_t id, uint32_t) {
  if (steps().empty()) {
    plat::killTimer(window, id);
    return;
  }
  auto step = steps().front();
  steps().erase(steps().begin());
  step();
}

// A step that acts once `ready` holds, looking again on each later tick (a
// loaded machine may not have reached that point of the screen by the
// step's own tick); after `ticks` tries it acts anyway, so the test's own
// checks report what was missing.
inline std::function<void()> whenReady(std::function<bool()> ready, std::function<void()> act,
                                       int ticks = 50) {
  return [ready, act, ticks] {
    if (ticks > 0 && !ready()) {
      steps().insert(steps().begin(), whenReady(ready, act, ticks - 1));
      return;
    }
    act();
  };
}

class ShellWindowTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 800, kHeight = 600;

  void SetUp() override {
    ASSERT_TRUE(plat::startVideo()) << plat::videoError();
    plat::registerWindowClass({"ShellTestMain", plat::defaultWindowProc, plat::cs::DblClks});
    main = plat::createWindow("ShellTestMain", "program", plat::ws::Visible, 0, 0, kWidth, kHeight);
    ASSERT_TRUE(main);
    plat::injectWindowEvent(main, plat::WindowEvent::FocusGained);
    plat::pumpEvents();
    plat::discardMessages();
    folder = std::make_unique<testsupport::TempFolder>();
    current = std::make_unique<testsupport::ScopedCurrentFolder>(folder->path());
    ASSERT_TRUE(TBVolume::Add((testsupport::gameFolder() + "/KVDemoArt.tbv").c_str(), 0));
    data.quitRequested = 0;
    data.gameMode = 0;
    data.mainWindow = reinterpret_cast<void*>(uintptr_t(main.id));
    steps().clear();
  }

  void TearDown() override {
    steps().clear();
    TBVolume::CloseAll();
    current.reset();
    folder.reset();
    if (plat::isWindow(main)) plat::destroyWindow(main);
    TBMainWindow = plat::kNoWindow;
    plat::destroyAllWindows();
    plat::discardMessages();
    plat::stopVideo();
  }

  // Runs the steps every `ms` while the shell's frames run.
  void everyMs(uint32_t ms, std::vector<std::function<void()>> s) {
    steps() = std::move(s);
    plat::setTimer(main, 77, ms, runNextStep);
  }

  // The two halves of a click at a point of the menus' 800 x 600 picture,
  // each seen by a frame of its own as a user's are. Full screen stretches
  // the picture over the whole client area, so the point is scaled to it.
  void press(int x, int y) {
    toClient(&x, &y);
    plat::injectMouseMove(main, x, y);
    plat::injectMouseButton(main, 0, true, x, y);
  }
  void release(int x, int y) {
    toClient(&x, &y);
    plat::injectMouseButton(main, 0, false, x, y);
  }
  // The same on the middle of a button, in whatever window shows it.
  void pressButton(uint32_t id) {
    TBHotspot* h = TBHotspot::Find(id, 0);
    ASSERT_NE(h, nullptr) << id;
    int x = h->x + h->width / 2, y = h->y + h->height / 2;
    plat::clientToScreen(TBWindowOfBuffer(h->buffer), &x, &y);
    plat::screenToClient(main, &x, &y);
    pressedX = x;
    pressedY = y;
    press(x, y);
  }
  void releaseButton() { release(pressedX, pressedY); }
  void toClient(int* x, int* y) const {
    const plat::WindowRect client = plat::clientRect(main);
    *x = *x * client.width / kWidth;
    *y = *y * client.height / kHeight;
  }
  int pressedX = 0, pressedY = 0;

  plat::WindowHandle main;
  TransData data;
  std::unique_ptr<testsupport::TempFolder> folder;
  std::unique_ptr<testsupport::ScopedCurrentFolder> current;
};

}  // namespace shelltest
