// The Game Finder's network work on a fake authority, with its screen
// replaced by a view that records what it is shown.

#include "net/game/GameData.h"
#include "platform/Clock.h"
#include "records/TransData.h"
#include "shell/multiplayer/GameFinder.h"
#include "shell/multiplayer/MetaServerQuery.h"
#include "shell/multiplayer/ShellNetwork.h"
#include "shell/screens/Screens.h"
#include "shell/strings/ShellStrings.h"
#include "tests/multiplayer/FakeNetwork.h"
#include "tests/multiplayer/MetaServer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using KVShell::GameFinder;

class RecordingFinderView : public KVShell::GameFinderView {
 public:
  void ShowMessage(const char* text) override { log("message " + std::string(text)); }
  void ShowMessageId(int32_t id) override { log("text " + std::to_string(id)); }
  void SwitchScreen(int32_t screen) override { log("screen " + std::to_string(screen)); }
  void ClearGames() override { rows.clear(); }
  void AddGame(const char* text, const char* roundTrip, const char* players) override {
    rows.push_back(std::string(text) + "|" + roundTrip + "|" + players);
  }
  void SelectGame(int row) override { selected = row; }
  int SelectedGame() const override { return selected; }
  void SetInfo(const char* text) override { info = text; }
  void ShowJoin(bool on) override { joinShown = on; }
  std::string PlayerLine() const override { return "Hans Berg (Falke)"; }
  void JoinedGame(const char* text) override { joinedGame = text; }
  void KeepChosenPlayer() override { log("player kept"); }
  void ShutdownCampaign() override { log("shutdown"); }

  std::string take() {
    std::string all;
    for (const std::string& c : calls) all += (all.empty() ? "" : "; ") + c;
    calls.clear();
    return all;
  }
  std::vector<std::string> rows;
  int selected = -1;
  std::string info, joinedGame;
  bool joinShown = false;

 private:
  void log(const std::string& c) { calls.push_back(c); }
  std::vector<std::string> calls;
};

uint32_t fakeNow = 0;
uint32_t fakeTick() { return fakeNow; }

class GameFinderTest : public testing::Test {
 protected:
  void SetUp() override {
    shell::InitShellStrings();
    data.gameData = &gameData();
    std::memset(gameData().directConnect, 0, sizeof gameData().directConnect);
    data.transportAuthority = &authority;
    network = KVShell::ShellNetwork{};
    settings("[Winsock]\nBroadcast=0\n");
  }
  void TearDown() override {
    plat::setTickSource(nullptr);
    data.transportAuthority = nullptr;
    data.gameData = nullptr;
  }
  void settings(const std::string& text) { folder.write("mplayer.ini", text); }

  // `count` games found, game i named "Game i" and flagged `flags`.
  void found(GameFinder& finder, int count, uint32_t flags = 1) {
    NetBrowseRequest* request = authority.transport.browser.request;
    ASSERT_NE(request, nullptr);
    for (int i = 0; i < count; ++i) {
      NetGameEntry& game = request->games[i];
      std::snprintf(reinterpret_cast<char*>(game.data), sizeof game.data, "Game %d", i);
      game.dataLength = uint32_t(std::strlen(reinterpret_cast<char*>(game.data)));
      game.flags = flags;
      game.bestRoundTrip = uint32_t(20 + i);
      game.curPlayers = 1;
      game.maxPlayers = 8;
    }
    request->gameCount = count;
    finder.RefreshList();
  }

  testsupport::TempFolder folder;
  testsupport::ScopedCurrentFolder here{folder.path()};
  TransData& data = *TransData::current();
  mptest::FakeAuthority authority;
  KVShell::ShellNetwork network;
  RecordingFinderView view;
};

TEST_F(GameFinderTest, WithoutAPortKeyEachStartTakesTheNextPortAndWrapsAround) {
  GameFinder finder(data, network, view);
  const uint32_t first = GameFinder::NextPort();
  finder.StartTransport(0);
  finder.StartTransport(0);
  ASSERT_EQ(authority.ports.size(), 2u);
  EXPECT_EQ(authority.ports[0], first);
  const bool inRange = first >= KVShell::kFirstPort && first < KVShell::kLastPort;
  EXPECT_EQ(authority.ports[1], inRange ? first + 1 : KVShell::kFirstPort);
  EXPECT_EQ(authority.names[0], "UDP");
  EXPECT_EQ(authority.transport.releases, 1);  // the first transport made way for the second
  while (GameFinder::NextPort() != KVShell::kLastPort) finder.StartTransport(0);
  finder.StartTransport(0);
  EXPECT_EQ(authority.ports.back(), KVShell::kLastPort);
  EXPECT_EQ(GameFinder::NextPort(), KVShell::kFirstPort);
}

TEST_F(GameFinderTest, APortKeyIsUsedEachTimeWithPortZeroWhenItIsTaken) {
  struct Case {
    std::string key;
    int failures;
    std::vector<uint16_t> ports;
  };
  // The key's port becomes the rotating port; a key outside 1-65535 is ignored.
  const std::vector<Case> cases = {
      {"Port=5000", 0, {5000}},
      {"Port=5000", 1, {5000, 0}},
      {"Port=70000", 0, {5000}},
      {"Port=0", 0, {uint16_t(KVShell::kFirstPort)}},
  };
  for (const Case& c : cases) {
    settings("[Winsock]\nBroadcast=0\n" + c.key + "\n");
    authority.ports.clear();
    authority.failures = c.failures;
    GameFinder finder(data, network, view);
    finder.StartTransport(0);
    EXPECT_EQ(authority.ports, c.ports) << c.key;
    EXPECT_TRUE(finder.Browsing()) << c.key;
    EXPECT_EQ(view.take(), "") << c.key;
    finder.ReleaseNetwork();
  }
}

TEST_F(GameFinderTest, TransportFailuresLeaveTheScreenWithNothingBrowsed) {
  {
    authority.loadable = false;
    GameFinder finder(data, network, view);
    finder.StartTransport(0);
    EXPECT_EQ(view.take(), "message Transport not enabled. Aborting!!");
    EXPECT_FALSE(finder.Browsing());
  }
  {
    authority.loadable = true;
    authority.failures = 2;
    GameFinder finder(data, network, view);
    finder.StartTransport(0);
    EXPECT_EQ(view.take(), "message Could not create transport. Aborting!!");
    EXPECT_EQ(network.transport, nullptr);
  }
  {
    authority.transport.browserFails = true;
    GameFinder finder(data, network, view);
    finder.StartTransport(0);
    EXPECT_EQ(view.take(), "text 295; screen 0");
    EXPECT_EQ(network.transport, nullptr);
    EXPECT_EQ(authority.transport.releases, 1);
  }
}

TEST_F(GameFinderTest, KnownServersAreReadFromServerLinesInAnyCase) {
  settings(
      "[Winsock]\nBroadcast=0\n[KnownServers]\nserver=UDP:127.0.0.1:47001\nOther=x\n"
      "SERVER=UDP:127.0.0.1:47002\nServer=UDP:127.0.0.1:47003\n");
  GameFinder finder(data, network, view);
  finder.StartTransport(0);
  EXPECT_EQ(finder.GameAddresses(),
            (std::vector<std::string>{"UDP:127.0.0.1:47001", "UDP:127.0.0.1:47002",
                                      "UDP:127.0.0.1:47003"}));
  const NetBrowseRequest& request = finder.Request();
  ASSERT_EQ(request.gameAddressCount, 3);
  EXPECT_STREQ(request.gameAddresses[1], "UDP:127.0.0.1:47002");
  EXPECT_EQ(request.masterCount, 0);
  EXPECT_EQ(request.broadcastPort, kNetNoBroadcast);
  EXPECT_EQ(request.wantedFlags, 7u);
  EXPECT_EQ(request.capacity, KVShell::kMostGames);
  EXPECT_EQ(authority.transport.browser.request, &request);
}

TEST_F(GameFinderTest, DirectoryServersListTheGamesInPlaceOfTheKnownOnes) {
  testmeta::MetaServer meta(testmeta::ReplyMode::Listing,
                            {testmeta::game("UDP:127.0.0.1:47010"), testmeta::subDirectory(),
                             testmeta::game("UDP:127.0.0.1:47011")});
  const std::string known = "[KnownServers]\nServer=UDP:127.0.0.1:47001\n";
  settings("[Winsock]\nBroadcast=0\n[MetaServers]\nServer=" + meta.addressText() + "\n" + known);
  GameFinder finder(data, network, view);
  finder.StartTransport(0);
  EXPECT_EQ(finder.GameAddresses(),
            (std::vector<std::string>{"UDP:127.0.0.1:47010", "UDP:127.0.0.1:47011"}));
  EXPECT_EQ(finder.MasterAddresses(), std::vector<std::string>{meta.addressText()});

  // A directory server that answers nothing leaves the known servers.
  testmeta::MetaServer broken(testmeta::ReplyMode::BadStatus, {testmeta::game("UDP:1.2.3.4:1")});
  settings("[Winsock]\nBroadcast=0\n[MetaServers]\nServer=" + broken.addressText() + "\n" + known);
  finder.StartTransport(0);
  EXPECT_EQ(finder.GameAddresses(), std::vector<std::string>{"UDP:127.0.0.1:47001"});
}

// Hostile directory servers ahead of a good one: each is given up within
// the time-out a server, lists only what is a game's address in a listing
// that holds together, and leaves the good server's game listed.
struct HostileDirectory {
  const char* name;
  testmeta::ReplyMode mode;
  std::vector<std::string> listed;  // before the good server's game
};

class HostileDirectoryTest : public GameFinderTest,
                             public testing::WithParamInterface<HostileDirectory> {};

TEST_P(HostileDirectoryTest, IsGivenUpInTimeAndLeavesTheGoodServersGames) {
  const HostileDirectory& c = GetParam();
  testmeta::MetaServer hostile(
      c.mode, {testmeta::game("UDP:127.0.0.1:47001"), testmeta::game("UDP:127.0.0.1:47002")});
  testmeta::MetaServer good(testmeta::ReplyMode::Listing, {testmeta::game("UDP:127.0.0.1:47009")});
  ASSERT_TRUE(hostile.started() && good.started());
  settings("[Winsock]\nBroadcast=0\n[MetaServers]\nServer=" + hostile.addressText() +
           "\nServer=" + good.addressText() + "\n[KnownServers]\nServer=UDP:127.0.0.1:47100\n");
  GameFinder finder(data, network, view);
  const uint32_t start = plat::tickMs();
  finder.StartTransport(0);
  const int32_t took = plat::tickDiff(plat::tickMs(), start);
  EXPECT_LE(took, int32_t(KVShell::MetaServerQuery::kServerTimeoutMs + 1500)) << c.name;
  std::vector<std::string> want = c.listed;
  want.push_back("UDP:127.0.0.1:47009");
  EXPECT_EQ(finder.GameAddresses(), want) << c.name;
  EXPECT_EQ(good.goodRequests(), 1) << c.name;
  EXPECT_EQ(finder.Request().gameAddressCount, int32_t(want.size())) << c.name;
}

const std::vector<std::string> kBoth = {"UDP:127.0.0.1:47001", "UDP:127.0.0.1:47002"};

INSTANTIATE_TEST_SUITE_P(
    Servers, HostileDirectoryTest,
    testing::Values(
        HostileDirectory{"Silent", testmeta::ReplyMode::Silence, {}},
        HostileDirectory{"Endless", testmeta::ReplyMode::Endless, {}},
        HostileDirectory{"Flooding", testmeta::ReplyMode::Flood, kBoth},
        HostileDirectory{"NegativeCount", testmeta::ReplyMode::NegativeCount, {}},
        HostileDirectory{"CountBeyondEntries", testmeta::ReplyMode::CountBeyondEntries, kBoth},
        HostileDirectory{"CountZero", testmeta::ReplyMode::CountZero, {}},
        HostileDirectory{"LengthTooLong", testmeta::ReplyMode::LengthTooLong, {}},
        HostileDirectory{"LengthBeyondBytes", testmeta::ReplyMode::LengthBeyondBytes, {}},
        HostileDirectory{"BadStrings",
                         testmeta::ReplyMode::BadStrings,
                         {"UDP:127.0.0.1:47001", "UDP:127.0.0.1:47003"}}),
    [](const testing::TestParamInfo<HostileDirectory>& info) { return info.param.name; });

TEST_F(GameFinderTest, DirectModeQueriesTheOneAddressWithoutBroadcastAndSelectsTheFirstGame) {
  settings("[KnownServers]\nServer=UDP:127.0.0.1:47001\n");  // broadcast allowed by the settings
  std::snprintf(gameData().directConnect, sizeof gameData().directConnect, "UDP:127.0.0.1:47999");
  GameFinder finder(data, network, view);
  finder.StartTransport(0);
  EXPECT_EQ(finder.GameAddresses(), std::vector<std::string>{"UDP:127.0.0.1:47999"});
  EXPECT_EQ(finder.Request().broadcastPort, kNetNoBroadcast);
  EXPECT_EQ(finder.Request().wantedFlags, 0xFFFFu);
  found(finder, 2);
  EXPECT_EQ(view.selected, 0);
  view.selected = 1;
  finder.RefreshList();
  EXPECT_EQ(view.selected, 0);
}

TEST_F(GameFinderTest, BroadcastIsOnUnlessTheSettingTurnsItOff) {
  settings("");
  GameFinder finder(data, network, view);
  finder.StartTransport(0);
  EXPECT_EQ(finder.Request().broadcastPort, 0);
}

TEST_F(GameFinderTest, AListThatChangesSizeClearsTheSelectionAndOneThatDoesNotKeepsIt) {
  GameFinder finder(data, network, view);
  finder.StartTransport(0);
  found(finder, 3, 0x401);
  EXPECT_EQ(view.rows,
            (std::vector<std::string>{"Game 0|20|1/8", "Game 1|21|1/8", "Game 2|22|1/8"}));
  EXPECT_TRUE(finder.NeedsPassword(2));
  view.selected = 1;
  found(finder, 3, 1);  // the same games, new contents
  EXPECT_EQ(view.selected, 1);
  EXPECT_FALSE(finder.NeedsPassword(2));
  found(finder, 2);
  EXPECT_EQ(view.selected, -1);
  view.selected = 0;
  found(finder, 4);
  EXPECT_EQ(view.selected, -1);
}

TEST_F(GameFinderTest, JoinWithoutAGameFoundThereDoesNothing) {
  GameFinder finder(data, network, view);
  finder.StartTransport(0);
  found(finder, 2);
  for (int row : {-1, 2, 255, 1000}) finder.Join(row);
  EXPECT_EQ(authority.transport.browser.connected, nullptr);
  EXPECT_TRUE(finder.Browsing());
  EXPECT_FALSE(finder.Joining());
  EXPECT_EQ(view.take(), "");
}

TEST_F(GameFinderTest, AJoinMakesTheSessionsLayersAndOpensTheReadyRoom) {
  GameFinder finder(data, network, view);
  finder.StartTransport(0);
  found(finder, 2);
  finder.Join(1);
  mptest::FakeBrowser& browser = authority.transport.browser;
  EXPECT_EQ(browser.connected, &browser.request->games[1]);
  EXPECT_EQ(browser.connectData.size(), 5u);
  EXPECT_EQ(browser.stops, 1);
  ASSERT_EQ(authority.transport.params.size(), 1u);
  EXPECT_EQ(authority.transport.params[0].packetSize, 256);
  EXPECT_TRUE(finder.Joining());
  finder.Step();
  EXPECT_EQ(view.take(), "");
  mptest::FakeSession session;
  browser.session = &session;
  finder.Step();
  EXPECT_EQ(view.take(), "player kept; screen 3");
  EXPECT_EQ(network.session, &session);
  EXPECT_EQ(network.browser, nullptr);
  EXPECT_EQ(browser.releases, 1);
  EXPECT_EQ(session.layer.keepAlive, 1000u);
  EXPECT_EQ(session.layer.sendBuffer, 16384);
  EXPECT_EQ(session.updateLayers, 1);
  EXPECT_EQ(view.joinedGame, "Game 1");
}

TEST_F(GameFinderTest, AJoinWithoutAnAnswerForTwentySecondsGoesBackToTheMainMenu) {
  fakeNow = 100000;
  plat::setTickSource(fakeTick);
  GameFinder finder(data, network, view);
  finder.StartTransport(0);
  found(finder, 1);
  finder.Join(0);
  fakeNow += KVShell::kJoinTimeoutMs;
  finder.Step();
  EXPECT_TRUE(finder.Joining());
  EXPECT_EQ(view.take(), "");
  fakeNow += 1;
  finder.Step();
  EXPECT_EQ(view.take(), "shutdown; text 294; screen 0");
  EXPECT_EQ(network.transport, nullptr);
  EXPECT_EQ(network.browser, nullptr);
  EXPECT_FALSE(finder.Joining());
}

TEST_F(GameFinderTest, AFailedConnectGoesBackToTheMainMenu) {
  GameFinder finder(data, network, view);
  finder.StartTransport(0);
  found(finder, 1);
  authority.transport.browser.connectStatus = NetStatus::kFailed;
  finder.Join(0);
  EXPECT_EQ(view.take(), "text 296; screen 0");
  EXPECT_EQ(network.transport, nullptr);
}

TEST_F(GameFinderTest, LongAndUnterminatedGameTextsAreCutToTheirFields) {
  GameFinder finder(data, network, view);
  finder.StartTransport(0);
  NetBrowseRequest* request = authority.transport.browser.request;
  NetGameEntry& game = request->games[0];
  std::memset(game.data, 'W', sizeof game.data);  // no terminator anywhere
  game.dataLength = 100000;
  request->gameCount = 1;
  finder.RefreshList();
  ASSERT_EQ(view.rows.size(), 1u);
  EXPECT_EQ(view.rows[0].find('|'), size_t(kNetMaxGameData));
  view.selected = 0;
  finder.UpdateInfo();
  EXPECT_EQ(std::string(finder.SelectedGameText()), std::string(49, 'W'));
  EXPECT_NE(view.info.find("Hans Berg (Falke)\n"), std::string::npos);
  finder.Join(0);
  mptest::FakeSession session;
  authority.transport.browser.session = &session;
  finder.Step();
  EXPECT_EQ(view.joinedGame, std::string(39, 'W'));
}

TEST_F(GameFinderTest, TheInfoTextShowsNoGameSelectedAndTheMastersMessage) {
  GameFinder finder(data, network, view);
  finder.StartTransport(0);
  found(finder, 1);
  std::string message(600, 'm');
  authority.transport.browser.request->message = message.c_str();
  finder.UpdateInfo();
  EXPECT_EQ(std::string(finder.SelectedGameText()), "No game selected.");
  EXPECT_EQ(view.info, "Hans Berg (Falke)\n\nNo game selected.\n" + std::string(255, 'm'));
  EXPECT_FALSE(view.joinShown);
}

TEST_F(GameFinderTest, TheStatusCountsDotsWhileBrowsing) {
  fakeNow = 5000;
  plat::setTickSource(fakeTick);
  GameFinder finder(data, network, view);
  finder.StartTransport(0);
  finder.Step();
  EXPECT_EQ(finder.Status(), "Browsing");
  std::vector<std::string> seen;
  for (int i = 0; i < 7; ++i) {
    fakeNow += 1001;
    finder.Step();
    seen.push_back(finder.Status());
  }
  EXPECT_EQ(seen,
            (std::vector<std::string>{"Browsing.", "Browsing..", "Browsing...", "Browsing....",
                                      "Browsing.....", "Browsing......", "Browsing"}));
}

TEST(GamePassword, IsCutToItsFieldAndTerminated) {
  GameData& game = gameData();
  KVShell::SetGamePassword(game, "a much too long password");
  EXPECT_STREQ(game.gamePassword, "a much too long");
  KVShell::SetGamePassword(game, "");
  EXPECT_STREQ(game.gamePassword, "");
}

}  // namespace
