#include "app/rooms/GameResources.h"
#include "app/rooms/RoomIntro.h"
#include "app/rooms/RoomQuit.h"
#include "app/rooms/RoomShell.h"
#include "app/rooms/RoomStart.h"
#include "app/rooms/StartProgressBar.h"
#include "services/display/DisplayDevice.h"
#include "services/display/DisplayGfxBackend.h"
#include "services/display/syDisplay.h"
#include "services/frame/GameGlobals.h"
#include "services/frame/HelpSystem.h"
#include "services/frame/MainWindow.h"
#include "services/frame/RoomManager.h"
#include "services/input/EventHandlers.h"
#include "services/input/RemapContexts.h"
#include "services/prefs/Preferences.h"
#include "services/sound/Sound.h"

#include "gfx/GFXDeviceManager.h"

#include "net/NetInterfaces.h"
#include "net/chat/Chat.h"
#include "net/game/GameData.h"
#include "net/targets/MPTargetMgr.h"

#include "platform/MessageBox.h"
#include "platform/Path.h"
#include "platform/Video.h"

#include "tests/support/FakeFrameDisplay.h"
#include "tests/support/TempFolder.h"

#include "world/entity/Pilot.h"
#include "world/link/WorldLinks.h"
#include "world/tables/ObjectTypeTable.h"
#include "world/wind/Wind.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Stands in for the rooms a test does not run; counts its entries.
struct CountingRoom : RMRoomBase {
  void Enter() override { ++entries; }
  int entries = 0;
};

struct RoomFixture : ::testing::Test {
  testsupport::TempFolder folder;
  testsupport::ScopedCurrentFolder inFolder{folder.path()};
  CountingRoom intro, start, shell, sim, quit;
  std::vector<std::string> captions;

  void SetUp() override {
    resetPreferences();
    plat::setMessageBoxHandler(
        [this](std::string_view, std::string_view caption, plat::MessageBoxButtons) {
          captions.emplace_back(caption);
          return plat::MessageBoxAnswer::Ok;
        });
  }
  void TearDown() override {
    plat::setMessageBoxHandler({});
    RMShell::useLibraryFile({});
    sfxShutdown();  // the start room may have started it; the stand-in quit room does not stop it
  }
  void enterRoom(RMRoomBase* room, int index) {
    RoomTable table{&intro, &start, &shell, &sim, &quit};
    table[index] = room;
    rmSetRoomTable(table);
    rmRequestRoom(index);
    rmPerformSwitch();
  }
  // Runs room frames until a switch is asked for; how many it took.
  int framesUntilSwitch(int limit) {
    for (int n = 1; n <= limit; ++n) {
      rmFrame();
      if (rmSwitchPending()) return n;
    }
    return -1;
  }
};

using IntroRoom = RoomFixture;

TEST_F(IntroRoom, AsksForTheStartRoomOnThe201stFrameAndMarksTheVideosSeen) {
  struct Case {
    uint32_t seenBefore;
    uint32_t seenAfter;
  };
  for (const Case& c : {Case{0, 100}, Case{7, 7}}) {
    RMIntro room;
    enterRoom(&room, kRoomIntro);
    setPreferenceUInt32(PREF_INTRO_SEEN, c.seenBefore);
    // No video exists here: nothing is played and the room goes on.
    EXPECT_EQ(framesUntilSwitch(500), 201);
    EXPECT_EQ(rmCurrentIndex(), kRoomStart);
    EXPECT_EQ(getPreferenceUInt32(PREF_INTRO_SEEN), c.seenAfter);
  }
}

TEST(StartProgressBar, SpansFromOneColumnToTheWholeTrack) {
  EXPECT_EQ(startProgressBarRects(0).track, RectI(70, 449, 570, 451));
  EXPECT_EQ(startProgressBarRects(0).bar, RectI(70, 446, 70, 454));
  EXPECT_EQ(startProgressBarRects(50).bar, RectI(70, 446, 320, 454));
  EXPECT_EQ(startProgressBarRects(100).bar, RectI(70, 446, 570, 454));
}

TEST(StartProgressBar, DrawsTrackAndBarInsideOneLockedFrame) {
  testsupport::FakeFrameDisplay display;
  drawStartProgressBar(100);
  EXPECT_EQ(display.log,
            (std::vector<std::string>{"lock", "fill 570 235", "fill 570 235", "unlock", "finish"}));
  display.log.clear();
  display.surface = false;  // nothing to draw on
  drawStartProgressBar(100);
  EXPECT_TRUE(display.log.empty());
}

// The start room's entry and frame, then the quit room's exit, on a copy of
// the default sound volume and object type table, with the main window, the
// graphics library's devices and the entity world as the program has them.
TEST_F(RoomFixture, StartRoomLoadsAndQuitRoomTearsDownOnce) {
  std::filesystem::create_directories(folder.file("data/multi"));
  std::filesystem::copy_file(testsupport::gameFolder() + "/data/simsound.vol",
                             folder.file("data/simsound.vol"));
  std::filesystem::copy_file(testsupport::gameFolder() + "/data/OBJDAT.DAT",
                             folder.file("data/OBJDAT.DAT"));
  installWorldLinks();
  ASSERT_TRUE(plat::startVideo()) << plat::videoError();
  EXPECT_EQ(plat::videoDriverName(), "offscreen");
  setWindowQuitFlag(false);
  ASSERT_TRUE(createMainWindow());
  installGfxDisplayBackend();

  RMStart room;
  enterRoom(&room, kRoomStart);
  EXPECT_TRUE(RMStart::setUpDone());
  EXPECT_TRUE(captions.empty());
  // The menu display: the software renderer in the window, 800 x 600.
  DisplaySurface* surface = syGetDisplaySurface();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->width(), 800);
  EXPECT_EQ(surface->height(), 600);
  EXPECT_EQ(syGetDisplayMode(), kDisplayWindowed);
  EXPECT_EQ(syGetScreenWidth(), 800);
  EXPECT_EQ(syGetScreenHeight(), 600);
  EXPECT_EQ(GFXDeviceManager::referenceCount(), 1);
  EXPECT_TRUE(gameResources().exists("80030000.wav"));
  Sfx::SoundBytes wave = gameResourceSoundSource()("80030000.wav");
  ASSERT_GE(wave.size, 4u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(wave.data), 4), "RIFF");
  EXPECT_TRUE(gameResourceSoundSource()("nosuch.wav").size == 0);

  EXPECT_TRUE(evDispatchEnabled());
  std::vector<uint32_t> active = evActiveContextIds();
  ASSERT_GE(active.size(), 2u);
  EXPECT_EQ(active[0], 7u);
  EXPECT_EQ(active[1], 8u);
  evSendEvent(kHelpEvent);
  EXPECT_TRUE(helpSystem().isHelpPending());
  evSendEvent(kUnusedToggleEvent);
  EXPECT_EQ(getPreferenceUInt32(PREF_UNUSED_TOGGLE), 1u);
  evSendEvent(kUnusedToggleEvent);
  EXPECT_EQ(getPreferenceUInt32(PREF_UNUSED_TOGGLE), 0u);

  gameGlobals().getTransData().quitRequested = 1;
  EXPECT_EQ(framesUntilSwitch(1), 1);
  EXPECT_EQ(rmCurrentIndex(), kRoomShell);
  EXPECT_EQ(gameGlobals().getTransData().quitRequested, 0);
  EXPECT_TRUE(ObjectTypeTable::isLoaded());
  ASSERT_NE(gameGlobals().getEntityWorld(), nullptr);
  EXPECT_EQ(Pilot::getWorld(), gameGlobals().getEntityWorld());  // the classes are bound
  room.Exit();
  EXPECT_FALSE(evContextIsActive(8));

  // A voice playing wave bytes that lie in the game volume while the program quits.
  if (sfxManager().hasDevice()) {
    uint32_t engine = sfxPlay(26);
    EXPECT_NE(engine, 0u);
    sfxRestart(engine);
  }

  RMQuit quitRoom;
  Chat::Add("a line of the last game", 1);
  quitRoom.Enter();
  quitRoom.Exit();
  EXPECT_EQ(Chat::logSize, 0);
  // The display is shut down and the graphics library given back.
  EXPECT_EQ(syGetDisplaySurface(), nullptr);
  EXPECT_EQ(GFXDeviceManager::referenceCount(), 0);
  EXPECT_EQ(sfxManager().voiceCount(), 0u);
  EXPECT_TRUE(RMQuit::tornDown());
  EXPECT_FALSE(sfxManager().isWorkerRunning());
  EXPECT_FALSE(sfxManager().hasDevice());
  EXPECT_FALSE(gameResources().exists("80030000.wav"));
  EXPECT_FALSE(ObjectTypeTable::isLoaded());
  EXPECT_FALSE(evDispatchEnabled());
  EXPECT_EQ(evSendEvent(kHelpEvent), 1);  // dispatch disabled: nothing called
  ASSERT_TRUE(plat::fileExists("data/multi/mpprefs.dat"));
  EXPECT_EQ(folder.read("data/multi/mpprefs.dat").size(), 280u);

  // A second exit leaves the teardown alone.
  plat::removeFile("data/multi/mpprefs.dat");
  quitRoom.Exit();
  EXPECT_EQ(quitRoom.exits(), 2);
  EXPECT_FALSE(plat::fileExists("data/multi/mpprefs.dat"));
  destroyMainWindow();
  plat::stopVideo();
}

// Without a device that gives a display surface, the start room tells the
// user and the program leaves through the quit room.
TEST_F(RoomFixture, StartRoomWithoutADisplayLeavesThroughTheQuitRoom) {
  sySetDisplayBackends([]() -> DisplayDeviceManager* { return nullptr; }, nullptr);
  setWindowQuitFlag(false);
  RMStart room;
  enterRoom(&room, kRoomStart);
  EXPECT_FALSE(RMStart::setUpDone());
  EXPECT_EQ(captions, (std::vector<std::string>{"ulmara"}));
  EXPECT_EQ(framesUntilSwitch(1), 1);
  EXPECT_EQ(rmCurrentIndex(), kRoomQuit);
  setWindowQuitFlag(false);
}

using ShellRoom = RoomFixture;

TEST_F(ShellRoom, EndsInTheQuitRoomWithoutAFlightWhateverTheLibraryDoes) {
  struct Case {
    const char* name;
    std::string library;
    bool loads;
    std::vector<std::string> boxes;  // the captions of the boxes shown
  };
  const std::string game = testsupport::gameFolder();
  const std::vector<std::string> loadFailed{"RMShell: Load ShellDll"};
  // Run outside a game folder, the shell finds no interface for its first
  // screen: it says so and asks for the quit.
  const Case cases[] = {
      {"missing library", folder.file("libKVShell.so"), false, loadFailed},
      {"library without the entry", game + "/libplatform.so", true, loadFailed},
      {"the shell asks for the quit", game + "/libKVShell.so", true, {"Fatal Error"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    captions.clear();
    sim.entries = 0;
    RMShell::useLibraryFile(c.library);
    TransData& data = gameGlobals().getTransData();
    data.quitRequested = 0;
    data.spawnReference = 0;
    data.transportAuthority = nullptr;
    data.gameData = nullptr;
    data.targetManager = nullptr;
    RMShell room;
    enterRoom(&room, kRoomShell);
    EXPECT_EQ(room.libraryLoaded(), c.loads);
    for (int n = 0; n < 3 && !rmSwitchPending(); ++n) rmFrame();
    EXPECT_EQ(rmCurrentIndex(), kRoomQuit);
    EXPECT_EQ(data.quitRequested, 1);
    EXPECT_EQ(captions, c.boxes);
    if (c.boxes != loadFailed) {
      EXPECT_EQ(data.spawnReference, kSpawnReference);
      EXPECT_EQ(data.transportAuthority, getNetTransportAuthority());
      EXPECT_EQ(data.gameData, &gameData());
      EXPECT_EQ(data.targetManager, &targetManager());
    }
    rmPerformSwitch();
    EXPECT_FALSE(room.libraryLoaded());
    EXPECT_EQ(sim.entries, 0);
  }
}

TEST_F(ShellRoom, AFlightAskedForTakesTheShellsWindLevel) {
  RMShell::useLibraryFile(FAKE_FLIGHT_SHELL);
  resetWind();
  sim.entries = 0;
  gameGlobals().getTransData().quitRequested = 0;  // an earlier visit may have asked for the quit
  RMShell room;
  enterRoom(&room, kRoomShell);
  ASSERT_TRUE(room.libraryLoaded());
  for (int n = 0; n < 3 && !rmSwitchPending(); ++n) rmFrame();
  EXPECT_EQ(rmCurrentIndex(), kRoomSim);
  EXPECT_EQ(getWindLevel(), 3u);
  EXPECT_EQ(getPreferenceUInt32(PREF_WIND_LEVEL), 4u);  // level + 1
  rmPerformSwitch();
  EXPECT_EQ(sim.entries, 1);
  resetWind();
}

TEST(ShellRoomPath, TheLibraryLiesInTheProgramsFolder) {
  testsupport::TempFolder elsewhere;
  testsupport::ScopedCurrentFolder inElsewhere(elsewhere.path());
  std::string path = RMShell::libraryPath();
  EXPECT_EQ(path.rfind('/'), path.size() - std::string("/libKVShell.so").size());
  EXPECT_EQ(path.find(elsewhere.path()), std::string::npos);
  EXPECT_EQ(path.substr(0, path.rfind('/')),
            std::filesystem::canonical("/proc/self/exe").parent_path().string());
}

}  // namespace
