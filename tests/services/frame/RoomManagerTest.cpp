#include "services/frame/FrameDisplay.h"
#include "services/frame/HelpSystem.h"
#include "services/frame/MainLoop.h"
#include "services/frame/MainWindow.h"
#include "services/frame/RoomManager.h"

#include "platform/MessageQueue.h"
#include "tests/support/FakeFrameDisplay.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> roomLog;

struct RecordingRoom : RMRoomBase {
  explicit RecordingRoom(std::string n) : name(std::move(n)) {}
  void Enter() override {
    roomLog.push_back("enter " + name);
    if (onEnter) onEnter();
  }
  void Frame() override {
    roomLog.push_back("frame " + name);
    if (onFrame) onFrame();
  }
  void Exit() override { roomLog.push_back("exit " + name); }
  void DrawProgress(int percent) override {
    if (onProgress) onProgress(percent);
  }

  std::string name;
  std::function<void()> onEnter;
  std::function<void()> onFrame;
  std::function<void(int percent)> onProgress;
};

using Log = std::vector<std::string>;

class RoomManager : public ::testing::Test {
 protected:
  void SetUp() override {
    rmSetRoomTable({&intro, &start, &shell, &sim, &quit});
    roomLog.clear();
    setWindowQuitFlag(false);
    setFrameDisplay(nullptr);
  }
  void TearDown() override {
    setWindowQuitFlag(false);
    setFrameDisplay(nullptr);
  }

  // Runs idle passes the way the main loop does.
  void idle(int passes = 1) {
    for (int i = 0; i < passes; ++i) syIdle();
  }

  RecordingRoom intro{"intro"}, start{"start"}, shell{"shell"}, sim{"sim"}, quit{"quit"};
};

TEST_F(RoomManager, TheFirstPassEntersTheIntroRoomAndItsFrameRunsInTheNext) {
  EXPECT_TRUE(rmSwitchPending());
  EXPECT_EQ(rmCurrentRoom(), nullptr);
  idle();
  // Nothing was entered before, so nothing is left.
  EXPECT_EQ(roomLog, (Log{"enter intro"}));
  idle();
  EXPECT_EQ(roomLog, (Log{"enter intro", "frame intro"}));
  EXPECT_TRUE(rmInRoom(kRoomIntro));
}

TEST_F(RoomManager, ChainedRequestsFromEnterAreFollowedInOnePass) {
  intro.onEnter = [] { rmRequestRoom(kRoomStart); };
  start.onEnter = [] { rmRequestRoom(kRoomShell); };
  idle();
  EXPECT_EQ(roomLog,
            (Log{"enter intro", "exit intro", "enter start", "exit start", "enter shell"}));
  EXPECT_TRUE(rmInRoom(kRoomShell));
  EXPECT_FALSE(rmSwitchPending());
}

TEST_F(RoomManager, TwoRequestsBeforeASwitchLeaveTheRoomThatIsCurrent) {
  idle();  // in the intro room
  roomLog.clear();
  rmRequestRoom(kRoomSim);
  rmRequestRoom(kRoomShell);
  EXPECT_EQ(rmPreviousIndex(), kRoomSim);
  idle();
  // The simulation room was never entered: it must not be left.
  EXPECT_EQ(roomLog, (Log{"exit intro", "enter shell"}));
}

TEST_F(RoomManager, AQuitFlagAsksForTheQuitRoomOnceAndItsFrameRuns) {
  sim.onFrame = [] { rmRequestRoom(kRoomShell); };  // a flight ending in the same step
  rmRequestRoom(kRoomSim);
  idle();
  roomLog.clear();
  setWindowQuitFlag(true);
  idle();  // the quit request, then the simulation's frame asks for the shell
  idle();  // the switch leaves the simulation and enters the shell
  idle();  // the shell's step asks for the quit room again
  idle();
  idle();
  idle();
  EXPECT_EQ(roomLog, (Log{"frame sim", "exit sim", "enter shell", "frame shell", "exit shell",
                          "enter quit", "frame quit", "frame quit"}));
  // Quitting while quitting: the quit room is not requested again.
  EXPECT_EQ(rmRequestRoom(kRoomQuit), kRoomQuit);
  EXPECT_FALSE(rmSwitchPending());
  idle();
  EXPECT_EQ(roomLog.back(), "frame quit");
  rmShutdown();
  EXPECT_EQ(roomLog.back(), "exit quit");
  EXPECT_EQ(rmCurrentRoom(), nullptr);
}

TEST_F(RoomManager, RequestsOutsideTheTableOrForAnEmptyEntryAreRefused) {
  idle();
  rmSetRoomTable({&intro, &start, &shell, nullptr, &quit});
  idle();
  roomLog.clear();
  for (int bad : {-1, 5, 1000, kRoomSim}) {
    EXPECT_EQ(rmRequestRoom(bad), 0) << bad;
  }
  EXPECT_EQ(rmCurrentIndex(), kRoomIntro);
  EXPECT_FALSE(rmSwitchPending());
  EXPECT_EQ(rmRoom(7), nullptr);
  EXPECT_EQ(rmRequestRoom(kRoomShell), kRoomIntro);
}

TEST_F(RoomManager, GoBackReturnsToThePreviousRoom) {
  idle();
  rmRequestRoom(kRoomShell);
  idle();
  roomLog.clear();
  rmGoBack();
  idle();
  EXPECT_EQ(roomLog, (Log{"exit shell", "enter intro"}));
}

TEST_F(RoomManager, EndlessChainsOfRequestsStopAfterABoundedNumberPerPass) {
  intro.onEnter = [] { rmRequestRoom(kRoomStart); };
  start.onEnter = [] { rmRequestRoom(kRoomIntro); };
  idle();
  EXPECT_EQ(roomLog.size(), 16u * 2 - 1);
  EXPECT_TRUE(rmSwitchPending());
}

TEST_F(RoomManager, LoadingProgressDrawsOnlyWholePercentsThatGrew) {
  rmRequestRoom(kRoomStart);
  idle();
  int drawnPercent = -1, drawCount = 0;
  start.onProgress = [&](int percent) {
    drawnPercent = percent;
    ++drawCount;
  };
  struct Step {
    bool reset;
    float percent;
    int draws;
  };
  const Step steps[] = {{false, 10.0f, 1}, {false, 9.9995f, 1}, {false, 10.5f, 1},
                        {false, 11.0f, 2}, {true, 0.5f, 2},     {false, 1.0f, 3},
                        {false, -5.0f, 3}, {false, 1e30f, 4}};
  for (const Step& s : steps) {
    EXPECT_TRUE(loadingProgress(s.reset, s.percent));
    EXPECT_EQ(drawCount, s.draws) << s.percent;
  }
  EXPECT_EQ(drawnPercent, 1000);
}

TEST_F(RoomManager, LoadingProgressStopsOnTheQuitFlagAndKeepsTheQuitMessage) {
  idle();
  plat::postQuitMessage(6);
  EXPECT_TRUE(loadingProgress(true, 5));
  plat::Message m;
  ASSERT_TRUE(plat::peekMessage(m));
  EXPECT_EQ(m.message, plat::msg::Quit);
  EXPECT_EQ(m.wParam, 6u);

  setWindowQuitFlag(true);
  EXPECT_FALSE(loadingProgress(false, 50));
  EXPECT_EQ(rmCurrentIndex(), kRoomQuit);
  EXPECT_TRUE(rmSwitchPending());
}

TEST_F(RoomManager, HelpAndDisplayResetWaitUntilTheSimulationIsLeft) {
  testsupport::FakeFrameDisplay display;
  rmRequestRoom(kRoomSim);
  idle();
  display.reset = true;
  display.log.clear();
  helpSystem().requestHelp();
  idle(3);
  EXPECT_TRUE(helpSystem().isHelpPending());
  EXPECT_TRUE(display.reset);

  rmRequestRoom(kRoomShell);
  idle();
  // The help request cancels the reset and is served.
  EXPECT_FALSE(helpSystem().isHelpPending());
  EXPECT_FALSE(display.reset);
  EXPECT_EQ(display.count("menu display"), 0);

  display.reset = true;
  idle();
  EXPECT_FALSE(display.reset);
  EXPECT_EQ(display.count("menu display"), 1);
}

TEST_F(RoomManager, TheMainLoopDispatchesMessagesRunsIdlePassesAndEndsOnQuit) {
  quit.onFrame = [] { plat::postQuitMessage(7); };
  intro.onEnter = [] { rmRequestRoom(kRoomQuit); };
  EXPECT_EQ(runMessageLoop(100), 7);
  EXPECT_EQ(roomLog, (Log{"enter intro", "exit intro", "enter quit", "frame quit"}));
  roomLog.clear();
  quit.onFrame = nullptr;
  EXPECT_EQ(runMessageLoop(5), -1);  // the idle limit
  EXPECT_EQ(roomLog, (Log(5, "frame quit")));
}

}  // namespace
