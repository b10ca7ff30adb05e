#include "app/rooms/RoomTable.h"
#include "app/startup/Startup.h"
#include "services/frame/GameGlobals.h"
#include "services/frame/MainLoop.h"
#include "services/frame/MainWindow.h"
#include "services/frame/RoomManager.h"
#include "services/input/EventQueue.h"
#include "services/input/InputDevices.h"
#include "services/prefs/Preferences.h"

#include "records/RecordLinks.h"

#include "platform/KeyCodes.h"
#include "platform/MessageBox.h"
#include "platform/MessageQueue.h"
#include "platform/SingleInstance.h"
#include "platform/Video.h"
#include "platform/WindowMessages.h"
#include "platform/WindowSyntheticInput.h"
#include "tests/support/FakeFrameDisplay.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> roomLog;

struct LoggingRoom : RMRoomBase {
  explicit LoggingRoom(std::string n) : name(std::move(n)) {}
  void Enter() override { roomLog.push_back("enter " + name); }
  void Frame() override { roomLog.push_back("frame " + name); }
  void Exit() override { roomLog.push_back("exit " + name); }
  std::string name;
};

class StartupMainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::startVideo()) << plat::videoError();
    rmSetRoomTable({&intro, &start, &shell, &sim, &quit});
    setWindowQuitFlag(false);
    setFrameDisplay(nullptr);
    ASSERT_TRUE(createMainWindow());
    plat::validateWindow(mainWindow());
    roomLog.clear();
    plat::discardMessages();
  }
  void TearDown() override {
    destroyMainWindow();
    plat::discardMessages();
    setFrameDisplay(nullptr);
    plat::stopVideo();
  }

  void handleMessages() {
    plat::Message m;
    for (int i = 0; i < 1000 && plat::peekMessage(m); ++i) {
      if (m.message == plat::msg::Quit) {
        plat::postQuitMessage(static_cast<int>(m.wParam));
        break;
      }
      plat::dispatchMessage(m);
    }
  }

  LoggingRoom intro{"intro"}, start{"start"}, shell{"shell"}, sim{"sim"}, quit{"quit"};
};

TEST_F(StartupMainWindow, TheWindowHasTheProgramsClassAndTheFocus) {
  EXPECT_EQ(plat::findWindow("ulmaraclass"), mainWindow());
  EXPECT_EQ(forceFeedbackWindow(), mainWindow());
  EXPECT_EQ(plat::focusedWindow(), mainWindow());
  EXPECT_EQ(plat::clientRect(mainWindow()).width, 800);
  EXPECT_EQ(plat::clientRect(mainWindow()).height, 600);
  EXPECT_FALSE(createMainWindow());  // the class is registered once
}

TEST_F(StartupMainWindow, TheCloseBoxAsksForTheQuitRoomAndKeepsTheWindow) {
  syIdle();  // in the intro room
  ASSERT_TRUE(plat::injectWindowEvent(mainWindow(), plat::WindowEvent::Close));
  handleMessages();
  EXPECT_TRUE(plat::isWindow(mainWindow()));
  EXPECT_EQ(rmCurrentIndex(), kRoomQuit);
  syIdle();
  EXPECT_TRUE(rmInRoom(kRoomQuit));
  // Closing again while quitting asks for nothing.
  plat::injectWindowEvent(mainWindow(), plat::WindowEvent::Close);
  handleMessages();
  EXPECT_FALSE(rmSwitchPending());
  EXPECT_TRUE(plat::isWindow(mainWindow()));
}

TEST_F(StartupMainWindow, ADestroyedWindowStillEndsThroughTheQuitRoomsTeardown) {
  rmRequestRoom(kRoomShell);
  syIdle();
  roomLog.clear();
  plat::destroyWindow(mainWindow());
  EXPECT_TRUE(windowQuitFlag());
  EXPECT_EQ(runMessageLoop(10), 0);  // the quit message ends the loop before any room step
  leaveThroughQuitRoom();
  rmShutdown();
  EXPECT_EQ(roomLog, (std::vector<std::string>{"exit shell", "enter quit", "exit quit"}));
}

TEST_F(StartupMainWindow, InputDevicesSeeEveryMessageFirst) {
  syIdle();
  ASSERT_TRUE(ioCreateDevices());
  // The keyboard takes a key: the window does nothing more with it.
  EXPECT_EQ(MainWndProc(mainWindow(), plat::msg::KeyDown, 'G', 1), 1);
  EXPECT_EQ(evEventQueue().size(), 1u);
  // Alt+F4 it passes on, and the window asks for the quit room.
  const intptr_t altDown = 1 | plat::keydata::AltDown;
  EXPECT_EQ(MainWndProc(mainWindow(), plat::msg::SysKeyDown, plat::vk::function(4), altDown), 0);
  EXPECT_EQ(rmCurrentIndex(), kRoomQuit);
  // Without the devices no key is taken.
  ioDestroyDevices();
  evEventQueue().clear();
  EXPECT_EQ(MainWndProc(mainWindow(), plat::msg::KeyDown, 'G', 1), 0);
  EXPECT_EQ(evEventQueue().size(), 0u);
}

TEST_F(StartupMainWindow, SystemCommandsAndDisplayMessages) {
  testsupport::FakeFrameDisplay display;
  display.mode = 0;  // full screen

  EXPECT_EQ(MainWndProc(mainWindow(), plat::msg::SysCommand, plat::sc::ScreenSave, 0), 0);
  MainWndProc(mainWindow(), plat::msg::SysCommand, 0xF032, 0);  // the caption's double click
  EXPECT_EQ(display.count("maximize"), 1);
  EXPECT_EQ(display.count("fit"), 1);
  EXPECT_TRUE(plat::isMaximized(mainWindow()));
  // Full screen: a restore is turned into a maximise.
  plat::showWindow(mainWindow(), plat::ShowCommand::Restore);
  MainWndProc(mainWindow(), plat::msg::SysCommand, plat::sc::Restore, 0);
  EXPECT_EQ(display.count("fit"), 2);
  EXPECT_TRUE(plat::isMaximized(mainWindow()));
  MainWndProc(mainWindow(), plat::msg::DisplayChange, 32, 0);
  EXPECT_EQ(display.count("fit"), 3);
  display.log.clear();
  MainWndProc(mainWindow(), plat::msg::ActivateApp, 1, 0);
  MainWndProc(mainWindow(), plat::msg::ActivateApp, 0, 0);
  EXPECT_EQ(display.log, (std::vector<std::string>{"activate", "deactivate"}));
  EXPECT_EQ(MainWndProc(mainWindow(), plat::msg::NcHitTest, 0, 0), plat::hit::Client);
}

TEST(StartupRun, TheQuitRoomsTeardownSavesThePreferencesAfterTheWindowIsDestroyed) {
  testsupport::TempFolder folder;
  testsupport::ScopedCurrentFolder inside(folder.path());
  folder.write("data/multi/.keep", "");
  ASSERT_TRUE(plat::startVideo());
  rmInitRoomTable();
  setWindowQuitFlag(false);
  ASSERT_TRUE(createMainWindow());
  syIdle();  // the intro room
  ASSERT_TRUE(rmInRoom(kRoomIntro));
  plat::destroyWindow(mainWindow());
  EXPECT_EQ(runMessageLoop(100), 0);
  leaveThroughQuitRoom();
  EXPECT_TRUE(rmInRoom(kRoomQuit));
  rmShutdown();
  EXPECT_EQ(folder.read("data/multi/mpprefs.dat").size(), 280u);
  destroyMainWindow();
  plat::stopVideo();
}

TEST(StartupRun, ASecondStartEndsAtOnceWithoutAWindow) {
  testsupport::TempFolder locks;
  setenv("XDG_RUNTIME_DIR", locks.path().c_str(), 1);
  plat::SingleInstanceLock first;
  ASSERT_TRUE(first.acquire(kInstanceLockName));
  EXPECT_EQ(WinMain(""), 0);
  EXPECT_EQ(rmRoom(kRoomIntro), nullptr);  // the rooms were never set up
  EXPECT_FALSE(plat::videoStarted());
}

TEST(StartupRun, TheRoomsRunFromTheIntroToTheQuitRoom) {
  testsupport::TempFolder locks;
  setenv("XDG_RUNTIME_DIR", locks.path().c_str(), 1);
  std::vector<std::string> captions;
  plat::setMessageBoxHandler(
      [&captions](std::string_view, std::string_view caption, plat::MessageBoxButtons) {
        captions.emplace_back(caption);
        return plat::MessageBoxAnswer::Ok;
      });
  // The test's folder has no shell library: the shell room says so and quits.
  EXPECT_EQ(WinMain("-window"), 0);
  plat::setMessageBoxHandler(nullptr);
  EXPECT_EQ(captions, (std::vector<std::string>{"RMShell: Load ShellDll"}));
  EXPECT_FALSE(plat::findWindow(kMainWindowClass));
  EXPECT_EQ(rmCurrentRoom(), nullptr);
  // The records reach the local pilot through the game object.
  KVShell::Pilot pilot;
  gameGlobals().setLocalPilot(&pilot);
  EXPECT_EQ(records::localPilot(), &pilot);
  gameGlobals().setLocalPilot(nullptr);
}

}  // namespace
