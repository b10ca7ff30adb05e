#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/KeyCodes.h"
#include "platform/MessageQueue.h"
#include "platform/Video.h"
#include "platform/Window.h"
#include "platform/WindowSyntheticInput.h"
#include "toolbox/input/TBCursor.h"
#include "toolbox/pump/TBProcessMessages.h"
#include "toolbox/sound/TBSoundDevice.h"
#include "toolbox/window/TBWindowState.h"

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
  auto* const before = TBPumpSetCursor;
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
  TBPumpSetCursor = before;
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

TEST_F(Pump, APendingCursorIsAppliedThroughTheCursorCodeWhenTheCallEnds) {
  static const TBCursorBackend quiet{[](int32_t) { return reinterpret_cast<plat::Cursor*>(0x10); },
                                     [](plat::Cursor*) {}, [](bool) {}};
  TBResetCursor();
  TBSetCursorBackend(&quiet);
  TBSetPendingCursor(kTBCursorWait);
  EXPECT_TRUE(TBProcessMessages(0, false));
  EXPECT_EQ(TBSetCursor(kTBCursorQuery, 0), kTBCursorWait);
  TBSetCursorBackend(nullptr);
  TBResetCursor();
}

std::vector<std::string> gDialogLog;

intptr_t dialogProc(plat::WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
  if (m == plat::msg::Command) gDialogLog.push_back("command " + std::to_string(wp));
  if (m == plat::msg::KeyDown) gDialogLog.push_back("key " + std::to_string(wp));
  if (m == plat::msg::Char) gDialogLog.push_back("char " + std::to_string(wp));
  return plat::defaultWindowProc(w, m, wp, lp);
}

intptr_t fieldProc(plat::WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
  if (m == plat::msg::GetDlgCode) return 0;  // wants no keys of its own
  if (m == plat::msg::KeyDown) gDialogLog.push_back("field key " + std::to_string(wp));
  return plat::defaultWindowProc(w, m, wp, lp);
}

// The active modeless dialog takes its own and its children's messages:
// Enter and Escape to a window that does not want them become OK and Cancel.
TEST_F(Pump, TheModelessDialogTakesItsMessagesAndTurnsEnterAndEscapeIntoCommands) {
  plat::registerWindowClass({"PumpTestDialog", dialogProc, 0});
  plat::registerWindowClass({"PumpTestField", fieldProc, 0});
  plat::WindowHandle dialog =
      plat::createWindow("PumpTestDialog", "", plat::ws::Child, 0, 0, 8, 8, TBMainWindow);
  plat::WindowHandle field =
      plat::createWindow("PumpTestField", "", plat::ws::Child, 0, 0, 4, 4, dialog);
  ASSERT_TRUE(dialog && field);
  gDialogLog.clear();
  TBModelessDialog = dialog;
  plat::postMessage(field, plat::msg::KeyDown, plat::vk::Return);
  plat::postMessage(field, plat::msg::KeyDown, plat::vk::Escape);
  plat::postMessage(dialog, plat::msg::KeyDown, 'A');
  EXPECT_TRUE(TBProcessMessages(0, false));
  EXPECT_EQ(gDialogLog, (std::vector<std::string>{"command 1", "command 2", "key 65", "char 97"}));

  gDialogLog.clear();
  TBModelessDialog = plat::kNoWindow;
  plat::postMessage(field, plat::msg::KeyDown, plat::vk::Return);
  EXPECT_TRUE(TBProcessMessages(0, false));
  EXPECT_EQ(gDialogLog, (std::vector<std::string>{"field key 13"})) << "without the dialog";
  plat::destroyWindow(dialog);
  plat::unregisterWindowClass("PumpTestField");
  plat::unregisterWindowClass("PumpTestDialog");
}

}  // namespace
