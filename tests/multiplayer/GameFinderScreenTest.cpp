// The Game Finder's screen in a visit of the shell on the offscreen driver,
// over a fake network: a game the browser finds shows in the list, Join
// with no game chosen does nothing, a chosen game is joined, and a game
// that wants a password asks for it first; the player list's arrows scroll
// it.

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "net/game/GameData.h"
#include "shell/controls/buttons/KVScrollers.h"
#include "shell/controls/lists/KelvaroStringList.h"
#include "shell/entry/ShellVisit.h"
#include "shell/finderscreen/GameFinderScreen.h"
#include "shell/frame/ShellFrame.h"
#include "shell/multiplayer/CampMultiplayer.h"
#include "shell/multiplayer/GameFinder.h"
#include "shell/multiplayer/ShellNetwork.h"
#include "shell/pilotdata/PilotDataIds.h"
#include "shell/roster/PlayerMgr.h"
#include "shell/screens/Screens.h"
#include "shell/text/KVTextControl.h"
#include "tests/multiplayer/FakeNetwork.h"
#include "tests/shell/ShellWindowFixture.h"
#include "toolbox/iface/TBIButton.h"

namespace {

using namespace shell::game_finder;

constexpr uint32_t kPlayerFrame = 30007, kGamesFrame = 30031;

class GameFinderScreen : public shelltest::ShellWindowTest {
 protected:
  void SetUp() override {
    ShellWindowTest::SetUp();
    folder->write("mplayer.ini",
                  "[Winsock]\nBroadcast=0\n[KnownServers]\nServer=UDP:127.0.0.1:47800\n");
    data.gameMode = 3;  // a multiplayer visit opens on the Game Finder
    data.gameData = &gameData();
    std::memset(gameData().directConnect, 0, sizeof gameData().directConnect);
    data.transportAuthority = &authority;
    KVShell::shellNetwork() = KVShell::ShellNetwork{};
  }
  void TearDown() override {
    data.transportAuthority = nullptr;
    data.gameData = nullptr;
    KVShell::shellNetwork() = KVShell::ShellNetwork{};
    ShellWindowTest::TearDown();
  }

  // The browser finds `name`, flagged `flags`.
  void found(const char* name, uint32_t flags) {
    NetBrowseRequest* request = authority.transport.browser.request;
    ASSERT_NE(request, nullptr);
    NetGameEntry& game = request->games[0];
    std::snprintf(reinterpret_cast<char*>(game.data), sizeof game.data, "%s", name);
    game.dataLength = uint32_t(std::strlen(name));
    game.flags = flags;
    game.bestRoundTrip = 31;
    game.curPlayers = 2;
    game.maxPlayers = 8;
    request->gameCount = 1;
    request->changed = 1;
  }

  std::string row(uint32_t column, int index) const {
    KelvaroStringList* list = KVAsStringList(column);
    if (list == nullptr || index >= list->count) return "";
    const char* s = list->GetString(index);
    return s != nullptr ? s : "";
  }

  void clickFirstGame() {
    KelvaroStringList* list = KVAsStringList(kGameColumn);
    press(list->x + 10, list->y + 4);
  }
  void releaseFirstGame() {
    KelvaroStringList* list = KVAsStringList(kGameColumn);
    release(list->x + 10, list->y + 4);
  }

  static bool shown(uint32_t id) {
    TBHotspot* h = TBHotspot::Find(id, 0);
    return h != nullptr && (h->flags & kTBHotHidden) == 0;
  }

  // How the page frames look: each frame's art frame counted from its first
  // ('-' while it is hidden), then which page's controls show.
  static std::string pageLook() {
    std::string look;
    for (uint32_t id : {kPlayerFrame, kGamesFrame}) {
      const TBIButton* frame = TBIButton::Find(id);
      if (frame == nullptr)
        look += '?';
      else if (frame->flags & kTBHotHidden)
        look += '-';
      else
        look += char('0' + frame->currentFrame - frame->firstFrame);
    }
    if (shown(kPlayerName)) look += " player";
    if (shown(kGameColumn)) look += " games";
    return look;
  }

  // Notes the page frames' look when it differs from the last noted.
  static void noteLook(std::vector<std::string>* looks) {
    const std::string look = pageLook();
    if (looks->empty() || looks->back() != look) looks->push_back(look);
  }
  // A step that notes each new look on every tick until `done` holds (or
  // `ticks` have passed).
  std::function<void()> noteLooks(std::vector<std::string>* looks, std::function<bool()> done,
                                  int ticks) {
    return [this, looks, done, ticks] {
      noteLook(looks);
      if (ticks > 0 && !done())
        shelltest::steps().insert(shelltest::steps().begin(), noteLooks(looks, done, ticks - 1));
    };
  }

  // The browser's request exists once the Game Finder has started browsing.
  std::function<void()> whenBrowsing(std::function<void()> act) {
    return shelltest::whenReady([this] { return authority.transport.browser.request != nullptr; },
                                act);
  }

  mptest::FakeAuthority authority;
};

TEST_F(GameFinderScreen, ListsAFoundGameAndJoinsOnlyAChosenOne) {
  int32_t shownScreen = -1;
  std::string game, roundTrip, players, info;
  bool joinHiddenBeforeChoice = false, connectedWithoutChoice = true, joinShownAfterChoice = false,
       joinedFirstGame = false;
  auto wait = [] {};
  everyMs(120, {whenBrowsing([&] {
                  shownScreen = shell::CurrentScreenNumber();
                  found("Malta Nights", 1);
                }),
                wait,
                [&] {
                  game = row(kGameColumn, 0);
                  roundTrip = row(kRoundTripColumn, 0);
                  players = row(kPlayersColumn, 0);
                  TBHotspot* join = TBHotspot::Find(kJoin, 0);
                  joinHiddenBeforeChoice = join != nullptr && (join->flags & kTBHotHidden) != 0;
                  // What a press of Join does without a chosen game, the
                  // button being out of reach then.
                  shell::GameFinderHandler(kJoin, 0);
                  connectedWithoutChoice = authority.transport.browser.connected != nullptr;
                  clickFirstGame();
                },
                [&] { releaseFirstGame(); }, wait,
                [&] {
                  TBHotspot* join = TBHotspot::Find(kJoin, 0);
                  joinShownAfterChoice = join != nullptr && (join->flags & kTBHotHidden) == 0;
                  const char* text = shell::KVTextGetText(kInfo);
                  info = text != nullptr ? text : "";
                  pressButton(kJoin);
                },
                [&] { releaseButton(); }, wait,
                [&] {
                  const mptest::FakeBrowser& b = authority.transport.browser;
                  joinedFirstGame = b.request != nullptr && b.connected == &b.request->games[0];
                  shell::ExitShell();
                }});
  shell::ShellVisit(data);
  EXPECT_EQ(shownScreen, shell::screen::kGameFinder);
  EXPECT_EQ(game, "Malta Nights");
  EXPECT_EQ(roundTrip, "31");
  EXPECT_EQ(players, "2/8");
  EXPECT_TRUE(joinHiddenBeforeChoice);
  EXPECT_FALSE(connectedWithoutChoice) << "Join with no game chosen connects to nothing";
  EXPECT_TRUE(joinShownAfterChoice);
  EXPECT_NE(info.find("Malta Nights"), std::string::npos) << info;
  EXPECT_TRUE(joinedFirstGame);
}

TEST_F(GameFinderScreen, AGameWithAPasswordAsksForItBeforeTheJoin) {
  bool dialogShown = false;
  std::string shownPassword;
  auto wait = [] {};
  everyMs(120, {whenBrowsing([&] { found("Locked", KVShell::kNeedsPasswordFlag | 1); }), wait,
                [&] { clickFirstGame(); }, [&] { releaseFirstGame(); }, wait,
                [&] { pressButton(kJoin); }, [&] { releaseButton(); }, wait, wait,
                [&] {
                  shell::KVTextControl* field = shell::FindTextControl(kPasswordField);
                  dialogShown = field != nullptr;
                  shell::KVTextSetText(kPasswordField, "rommel");
                  if (field != nullptr) shownPassword = field->ShownText();
                },
                wait, wait, [&] { pressButton(kPasswordOk); }, [&] { releaseButton(); }, wait,
                [&] { shell::ExitShell(); }});
  shell::ShellVisit(data);
  EXPECT_TRUE(dialogShown);
  EXPECT_EQ(shownPassword, "******") << "the password shows masked";
  EXPECT_STREQ(gameData().gamePassword, "rommel");
  EXPECT_NE(authority.transport.browser.connected, nullptr);
}

TEST_F(GameFinderScreen, ThePasswordFieldTakesTypedKeysWithoutAClick) {
  bool dialogShown = false, stillUp = false;
  auto wait = [] {};
  auto type = [this](const std::string& keys) {
    for (char c : keys) {
      plat::injectKey(main, uint32_t(c), true);
      plat::injectKey(main, uint32_t(c), false);
    }
  };
  everyMs(120,
          {whenBrowsing([&] { found("Locked", KVShell::kNeedsPasswordFlag | 1); }), wait,
           [&] { clickFirstGame(); }, [&] { releaseFirstGame(); }, wait,
           [&] { pressButton(kJoin); }, [&] { releaseButton(); },
           shelltest::whenReady([] { return shell::FindTextControl(kPasswordField) != nullptr; },
                                [&] {
                                  dialogShown = shell::FindTextControl(kPasswordField) != nullptr;
                                  // Typed straight away; Enter in the field ends the dialog.
                                  type("ROMMEL\r");
                                }),
           wait, wait, wait,
           [&] {
             // A dialog still up did not take the Enter: OK ends it.
             stillUp = shell::FindTextControl(kPasswordField) != nullptr;
             if (stillUp) pressButton(kPasswordOk);
           },
           [&] {
             if (stillUp) releaseButton();
           },
           wait, [&] { shell::ExitShell(); }});
  shell::ShellVisit(data);
  EXPECT_TRUE(dialogShown);
  EXPECT_FALSE(stillUp) << "Enter in the field ends the dialog";
  EXPECT_STREQ(gameData().gamePassword, "rommel");
  EXPECT_NE(authority.transport.browser.connected, nullptr) << "the join went on after Enter";
}

TEST_F(GameFinderScreen, APageChangeClosesTheOldFrameThenOpensTheNewOne) {
  std::vector<std::string> looks;
  std::string before;
  auto note = [&] { noteLook(&looks); };
  auto playerPageUp = [] { return shown(kPlayerName); };
  std::vector<std::function<void()>> s = {whenBrowsing([&] {
    before = pageLook();
    pressButton(kPlayerTab);
  })};
  // The press and the release a few frames apart, the looks noted meanwhile.
  s.insert(s.end(), 10, note);
  s.push_back([&] {
    note();
    releaseButton();
  });
  s.push_back(noteLooks(&looks, playerPageUp, 600));
  s.push_back([&] { shell::ExitShell(); });
  everyMs(10, s);
  shell::ShellVisit(data);
  EXPECT_EQ(before, "-3 games") << "the games page stands open at first";
  // The games page's controls go, its frame closes a frame at a time, the
  // frames change places, the player page's frame opens, then its controls
  // come.
  const std::vector<std::string> expected = {"-3", "-2", "-1", "-0",       "0-",
                                             "1-", "2-", "3-", "3- player"};
  std::vector<std::string> change = looks;
  while (!change.empty() && change.front() == "-3 games") change.erase(change.begin());
  EXPECT_EQ(change, expected) << testing::PrintToString(looks);
}

TEST_F(GameFinderScreen, ThePlayerListsArrowsScrollItAndMoveItsThumb) {
  {
    roster::PlayerMgr players;
    ASSERT_TRUE(players.SetMaster(true));
    for (int i = 0; i < 14; ++i) {
      roster::PlayerRecord* r = players.NewPlayer("Brask", "Flier");
      players.AddPlayer(r);
      ASSERT_TRUE(players.SavePlayer(r));
    }
    players.Clear();
    players.SetMaster(false);
  }
  auto top = [] { return KVListGetTop(kPlayerList); };
  auto thumbY = [] {
    const auto* thumb = dynamic_cast<const KVScrollThumb*>(TBHotspot::Find(kPlayerThumb, 0));
    return thumb != nullptr ? thumb->targetY : -1;
  };
  int32_t count = 0, rows = 0, topAfterDown = -1, topAfterUp = -1, hiddenTopAfterDown = -1;
  int32_t thumbAtTop = -1, thumbAfterDown = -1, thumbAfterUp = -1;
  bool arrowsShown = false;
  auto wait = [] {};
  everyMs(120, {wait, [&] { pressButton(kPlayerTab); }, [&] { releaseButton(); },
                shelltest::whenReady([] { return shown(kPlayerDropOpener); },
                                     [&] { pressButton(kPlayerDropOpener); }),
                [&] { releaseButton(); },
                shelltest::whenReady([] { return shown(kPlayerDown); },
                                     [&] {
                                       arrowsShown = shown(kPlayerUp) && shown(kPlayerDown);
                                       const KelvaroStringList* list = KVAsStringList(kPlayerList);
                                       count = list->count;
                                       rows = list->rowsPerPage;
                                       KVListSetTop(kPlayerList, 0);
                                       thumbAtTop = KVThumbSync(kPlayerThumb);
                                     }),
                [&] { pressButton(kPlayerDown); }, [&] { releaseButton(); },
                [&] {
                  topAfterDown = top();
                  thumbAfterDown = thumbY();
                  pressButton(kPlayerUp);
                },
                [&] { releaseButton(); },
                [&] {
                  topAfterUp = top();
                  thumbAfterUp = thumbY();
                  // The hidden page's list scrolls by its arrows the same way.
                  KelvaroStringList* controls = KVAsStringList(kControlList);
                  while (controls->count <= controls->rowsPerPage + 1)
                    controls->AddString("a row", 0);
                  shell::GameFinderHandler(kControlDown, 0);
                  hiddenTopAfterDown = KVListGetTop(kControlList);
                  shell::ExitShell();
                }});
  shell::ShellVisit(data);
  ASSERT_GT(count, rows) << "the roster fills more than the list's page";
  EXPECT_TRUE(arrowsShown);
  EXPECT_EQ(topAfterDown, 1);
  EXPECT_GT(thumbAfterDown, thumbAtTop);
  EXPECT_EQ(topAfterUp, 0);
  EXPECT_EQ(thumbAfterUp, thumbAtTop);
  EXPECT_EQ(hiddenTopAfterDown, 1);
}

TEST_F(GameFinderScreen, PilotDataAndNewPilotOpenOnTheRosterAndComeBack) {
  using shell::pilot_data::kCancel;
  using shell::pilot_data::kFirstName;
  uint32_t rosterBefore = 0, rosterWithNew = 0, rosterAfter = 0;
  int32_t screenOfNew = -1, screenAfterCancel = -1, screenOfData = -1, screenAtEnd = -1;
  std::string newFirstName;
  auto wait = [] {};
  auto roster = [] { return shell::MultiplayerCampaign()->Players().Count(); };
  auto openPlayerPage = [&] { pressButton(kPlayerTab); };
  // The page's controls come once its frame has opened.
  auto whenPlayerPage = [](std::function<void()> act) {
    return shelltest::whenReady([] { return shown(kNewPlayer) && shown(kPilotData); }, act);
  };
  everyMs(120, {wait,
                [&] { rosterBefore = roster(); },
                openPlayerPage,
                [&] { releaseButton(); },
                whenPlayerPage([&] { pressButton(kNewPlayer); }),
                [&] { releaseButton(); },
                wait,
                [&] {
                  screenOfNew = shell::CurrentScreenNumber();
                  rosterWithNew = roster();
                  const char* first = shell::KVTextGetText(kFirstName);
                  newFirstName = first != nullptr ? first : "";
                  pressButton(kCancel);
                },
                [&] { releaseButton(); },
                wait,
                wait,
                [&] {
                  screenAfterCancel = shell::CurrentScreenNumber();
                  rosterAfter = roster();
                },
                openPlayerPage,
                [&] { releaseButton(); },
                whenPlayerPage([&] { pressButton(kPilotData); }),
                [&] { releaseButton(); },
                wait,
                [&] {
                  screenOfData = shell::CurrentScreenNumber();
                  pressButton(kCancel);
                },
                [&] { releaseButton(); },
                wait,
                wait,
                [&] {
                  screenAtEnd = shell::CurrentScreenNumber();
                  shell::ExitShell();
                }});
  shell::ShellVisit(data);
  EXPECT_EQ(screenOfNew, shell::screen::kPilotData);
  EXPECT_EQ(rosterWithNew, rosterBefore + 1);
  EXPECT_EQ(newFirstName, "Brask");
  EXPECT_EQ(screenAfterCancel, shell::screen::kGameFinder);
  EXPECT_EQ(rosterAfter, rosterBefore) << "a new pilot given up leaves the roster";
  EXPECT_EQ(screenOfData, shell::screen::kPilotData);
  EXPECT_EQ(screenAtEnd, shell::screen::kGameFinder);
}

}  // namespace
