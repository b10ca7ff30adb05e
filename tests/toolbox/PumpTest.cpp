#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/MessageQueue.h"
#include "platform/Video.h"
#include "platform/Window.h"
#include "platform/WindowSyntheticInput.h"
#include "toolbox/pump/TBProcessMessages.h"
#include "toolbox/sound/TBSoundDevice.h"

namespace {

// A clock that moves one millisecond each time it is read.
uint32_t fakeNow = 0;
uint32_t fakeTick() { return fakeNow++; }

constexpr uint32_t kWakeMessage = 0x0400;  // a user message

intptr_t pumpWindowProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam,
                        intptr_t lParam) {
  if (message == kWakeMessage) {
    plat::injectWindowEvent(window, plat::WindowEvent::Restored);
    plat::injectWindowEvent(window, plat::WindowEvent::FocusGained);
  }
  return plat::defaultWindowProc(window, message, wParam, lParam);
}

// Records what the pump asks of the sound devices.
class RecordingDevice : public TBSoundDevice {
 public:
  RecordingDevice() : TBSoundDevice(3000, 999) {}
  void Stop(uint32_t id) override { calls.push_back(id == First() ? 's' : '?'); }
  int32_t Suspend(int32_t flag) override {
    calls.push_back(flag ? 'S' : 'R');
    return flag;
  }
  std::vector<char> calls;
};

class Pump : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::startVideo()) << plat::videoError();
    plat::registerWindowClass({"PumpTestClass", pumpWindowProc, 0});
    TBMainWindow = plat::createWindow("PumpTestClass", "pump", plat::ws::Visible, 0, 0, 8, 8);
    ASSERT_TRUE(TBMainWindow);
    plat::injectWindowEvent(TBMainWindow, plat::WindowEvent::FocusGained);
    plat::pumpEvents();
    plat::discardMessages();
  }
  void TearDown() override {
    plat::setTickSource(nullptr);
    plat::destroyWindow(TBMainWindow);
    plat::unregisterWindowClass("PumpTestClass");
    plat::stopVideo();
  }
};

TEST_F(Pump, NegativeTimesKeepTheRhythmWhateverTheWorkBetween) {
  fakeNow = 1000;
  plat::setTickSource(fakeTick);
  ASSERT_TRUE(TBProcessMessages(50, true));
  uint32_t previousEnd = fakeNow;
  EXPECT_GE(previousEnd, 1050u);
  EXPECT_LE(previousEnd, 1055u);
  for (uint32_t work : {0u, 30u, 7u, 45u}) {
    fakeNow += work;
    ASSERT_TRUE(TBProcessMessages(-50, true));
    EXPECT_GE(fakeNow - previousEnd, 50u) << "after work of " << work;
    EXPECT_LE(fakeNow - previousEnd, 55u) << "after work of " << work;
    previousEnd = fakeNow;
  }
}

TEST_F(Pump, QuitEndsThePumpWithItsCode) {
  plat::postQuitMessage(3);
  EXPECT_FALSE(TBProcessMessages(0, false));
  EXPECT_EQ(TBExitCode(), 3);
}

// The two ways into the background: no active window, or a minimised main window.
class PumpBackground : public Pump, public ::testing::WithParamInterface<plat::WindowEvent> {};

TEST_P(PumpBackground, SilencesOnceAndResumesInTheForeground) {
  RecordingDevice device;
  int cursorCalls = 0;
  static int* cursorCount = &cursorCalls;
  TBPumpSetCursor = [](int32_t, int32_t) { return ++*cursorCount; };
  plat::injectWindowEvent(TBMainWindow, GetParam());
  plat::pumpEvents();
  ASSERT_TRUE(GetParam() == plat::WindowEvent::Minimized ? plat::isMinimized(TBMainWindow)
                                                         : !plat::activeWindow());
  // Two messages while in the background: the second wakes the window.
  std::thread poster([] {
    plat::sleepMs(30);
    plat::postMessage(TBMainWindow, 0x0401);
    plat::sleepMs(30);
    plat::postMessage(TBMainWindow, kWakeMessage);
  });
  plat::discardMessages();
  EXPECT_TRUE(TBProcessMessages(0, true));
  poster.join();
  EXPECT_EQ(device.calls, (std::vector<char>{'s', 'S', 'R'}));
  EXPECT_EQ(cursorCalls, 3) << "the query, the wait cursor and the cursor again";
  TBPumpSetCursor = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Ways, PumpBackground,
                         ::testing::Values(plat::WindowEvent::FocusLost,
                                           plat::WindowEvent::Minimized));

TEST_F(Pump, WithoutPausingTheBackgroundIsNotSilenced) {
  RecordingDevice device;
  plat::injectWindowEvent(TBMainWindow, plat::WindowEvent::FocusLost);
  plat::pumpEvents();
  EXPECT_TRUE(TBProcessMessages(5, false));
  EXPECT_TRUE(device.calls.empty());
}

}  // namespace
