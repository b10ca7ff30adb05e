#include "shell/loop/ProgramLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/MessageQueue.h"
#include "platform/Video.h"
#include "platform/Window.h"
#include "platform/WindowSyntheticInput.h"
#include "toolbox/draw/TBBuffer.h"
#include "toolbox/draw/TBDirty.h"
#include "toolbox/draw/TBWinBuffer.h"
#include "toolbox/pump/TBProcessMessages.h"

namespace {

// A clock that moves one millisecond each time it is read.
uint32_t fakeNow = 0;
uint32_t fakeTick() { return fakeNow++; }

// Records the passes of each frame; the test decides what a pass does.
class RecordingLoop : public shell::ProgramLoop {
 public:
  void ProcessInput() override {
    passes += 'i';
    if (endInInput) End();
  }
  void Draw() override {
    passes += 'd';
    drawTimes.push_back(fakeNow);
    if (drawTimes.size() == slowFrame) fakeNow += 120;
  }
  void Present() override {
    passes += 'p';
    ProgramLoop::Present();
  }
  std::string passes;
  std::vector<uint32_t> drawTimes;
  size_t slowFrame = 0;
  bool endInInput = false;
};

int quitCalls = 0;
int lastExitCode = -1;
int lostCalls = 0;
void onQuit(int code) {
  ++quitCalls;
  lastExitCode = code;
}
void onLost() { ++lostCalls; }

class ProgramLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::startVideo()) << plat::videoError();
    plat::registerWindowClass({"LoopTestClass", plat::defaultWindowProc, 0});
    TBMainWindow = plat::createWindow("LoopTestClass", "loop", plat::ws::Visible, 0, 0, 64, 48);
    ASSERT_TRUE(TBMainWindow);
    plat::injectWindowEvent(TBMainWindow, plat::WindowEvent::FocusGained);
    plat::pumpEvents();
    plat::discardMessages();
    quitCalls = lostCalls = 0;
    lastExitCode = -1;
    loop.SetExits({onQuit, onLost});
  }
  void TearDown() override {
    plat::setTickSource(nullptr);
    if (plat::isWindow(TBMainWindow)) plat::destroyWindow(TBMainWindow);
    plat::unregisterWindowClass("LoopTestClass");
    plat::stopVideo();
  }
  RecordingLoop loop;
};

TEST(FramePeriod, NegativeForARhythmAndNoneForARateOfNought) {
  EXPECT_EQ(shell::FramePeriodMs(20), -50);
  EXPECT_EQ(shell::FramePeriodMs(30), -33);
  EXPECT_EQ(shell::FramePeriodMs(0), 0);
}

TEST_F(ProgramLoopTest, FramesKeepAFiftyMillisecondRhythmWithNoCatchUpAfterASlowOne) {
  fakeNow = 5000;
  plat::setTickSource(fakeTick);
  loop.slowFrame = 3;  // that frame's work takes 120 ms
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(loop.Step(20));
  const std::vector<uint32_t>& t = loop.drawTimes;
  ASSERT_EQ(t.size(), 6u);
  for (size_t i : {1u, 2u, 5u}) {
    EXPECT_GE(t[i] - t[i - 1], 50u) << "frame " << i;
    EXPECT_LE(t[i] - t[i - 1], 56u) << "frame " << i;
  }
  // The frame after the slow one starts at once...
  EXPECT_LE(t[3] - (t[2] + 120), 6u);
  // ...and the next one keeps the full period: no shorter frames to catch up.
  EXPECT_GE(t[4] - t[3], 50u);
  EXPECT_LE(t[4] - t[3], 56u);
}

TEST_F(ProgramLoopTest, AnEndedFrameSkipsDrawingButStillPresents) {
  EXPECT_TRUE(loop.Step(0));
  EXPECT_EQ(loop.passes, "idp");
  loop.passes.clear();
  loop.endInInput = true;
  EXPECT_FALSE(loop.Step(0));
  EXPECT_EQ(loop.passes, "ip");
  loop.Restart();
  loop.endInInput = false;
  EXPECT_TRUE(loop.Step(0)) << "a new visit runs again";
}

TEST_F(ProgramLoopTest, AQuitMessageAsksTheQuestionAndTheLoopGoesOnUntilAnswered) {
  plat::postQuitMessage(4);
  EXPECT_TRUE(loop.Step(0));
  EXPECT_EQ(quitCalls, 1);
  EXPECT_EQ(lastExitCode, 4);
  EXPECT_EQ(lostCalls, 0);
}

TEST_F(ProgramLoopTest, ALostMainWindowEndsTheLoopAtOnceWithoutAsking) {
  plat::destroyWindow(TBMainWindow);
  EXPECT_FALSE(loop.Step(0));
  EXPECT_EQ(lostCalls, 1);
  EXPECT_EQ(quitCalls, 0);
  EXPECT_EQ(loop.passes, "ip");
}

TEST_F(ProgramLoopTest, PresentAppliesAPendingPaletteAndEmptiesTheDirtyListsOfShownBuffers) {
  TBWinBuffer unbound(32, 32, 16, true);
  unbound.SetFlags(kTBRecordDirty);
  TBWinBuffer shown(TBMainWindow, 16, true);
  shown.SetFlags(kTBRecordDirty);
  shown.MakeCurrent();
  shown.dirty()->Add(0, 0, 8, 8, nullptr);
  unbound.dirty()->Add(0, 0, 8, 8, nullptr);

  TBPalette palette;
  palette.entries[7] = {10, 20, 30, 0};
  loop.SetPalette(&palette);
  EXPECT_TRUE(loop.palettePending());
  loop.Present();
  EXPECT_FALSE(loop.palettePending());
  EXPECT_TRUE(TBGlobalPalette.Equals(palette)) << "16-bit buffers draw indices through it";
  EXPECT_EQ(shown.dirty()->first(), nullptr) << "flushed and emptied";
  EXPECT_NE(unbound.dirty()->first(), nullptr) << "a buffer bound to no window keeps its list";

  loop.SetPalette(nullptr);
  EXPECT_FALSE(loop.palettePending());
}

}  // namespace
