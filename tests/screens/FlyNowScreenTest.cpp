// The Fly Now screen on its own interface file: the numbers held to their
// ranges whether typed or stepped, the toggles' flags, the pages, the lists'
// choices, and Fly building the mission or staying with a message.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/targets/MPTargetMgr.h"
#include "records/TransData.h"
#include "services/prefs/Preferences.h"
#include "shell/campaign/Landmarks.h"
#include "shell/controls/buttons/KVRollovers.h"
#include "shell/controls/lists/KelvaroListBox.h"
#include "shell/dialogs/MessageBox.h"
#include "shell/flynow/CampFlyNow.h"
#include "shell/flynowscreen/FlyNowCampaign.h"
#include "shell/flynowscreen/FlyNowIds.h"
#include "shell/flynowscreen/FlyNowScreen.h"
#include "shell/frame/ShellFrame.h"
#include "shell/loop/ShellLoop.h"
#include "shell/menus/MainMenu.h"
#include "shell/roster/PlayerMgr.h"
#include "shell/screens/Screens.h"
#include "shell/strings/ShellStrings.h"
#include "shell/text/KVTextControl.h"
#include "tests/campaign/CampaignFixtures.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/shell/ControlTestSupport.h"
#include "toolbox/draw/TBWinBuffer.h"

namespace {

using shell::FlyNowHandler;

using screentest::messages;
using screentest::shown;

// Hands the id straight to the screen's handler, without a mouse or a pass over the hotspots. A
// toggle that stands for a flag must therefore be set with KVToggleSet first, as the handler goes
// by its state; page tabs and the Missions and Dogfight pair are set by the handler.
void use(uint32_t id) { FlyNowHandler(id, 0); }

// Runs the frames' input passes until the page has changed; the panel's
// art frames seen after each pass while it is shown, counted from its first.
std::vector<int32_t> finishPageChange() {
  std::vector<int32_t> seen;
  // The limit of 40 passes turns a page change that never ends into a failure below instead of a
  // hang.
  for (int pass = 0; pass < 40 && shell::FlyNowPageChanging(); ++pass) {
    TBHotspot::ProcessAll(0);
    const TBIButton* panel = TBIButton::Find(shell::fly_now::kPanel);
    // A frame is noted only when it differs from the last one noted, so a frame held for several
    // passes counts once. A hidden panel adds nothing, which leaves the list empty when going from
    // page to page.
    if (panel != nullptr && shown(panel->id) &&
        (seen.empty() || seen.back() != panel->currentFrame - panel->firstFrame))
      seen.push_back(panel->currentFrame - panel->firstFrame);
  }
  EXPECT_FALSE(shell::FlyNowPageChanging());
  return seen;
}

class FlyNowScreen : public screentest::ScreenTest {
 protected:
  void open() { openFlyNow(); }
  void writeTwoPlayers() { writePlayers({"Anna", "Bruno"}); }
  // Picks a row the way a player would: the toggle opens the list, the row is selected, and using
  // the list's own id hands the choice to the screen. The page holding the toggle has to be open
  // already. A failed ASSERT leaves only this helper, and the calling test goes on.
  void choose(uint32_t toggle, uint32_t list, int32_t row) {
    use(toggle);
    ASSERT_TRUE(shown(list)) << list;
    ASSERT_NE(KVAsList(list), nullptr);
    KVAsList(list)->SetSelection(row);
    use(list);
    EXPECT_FALSE(shown(list)) << "the list closes once chosen";
  }
};

TEST_F(FlyNowScreen, NumbersAreHeldToTheirRangesWhetherTypedOrStepped) {
  open();
  // A reference, so the lambdas below read the live settings after each step. They widen fields of
  // different types to one, which lets a single table compare them all.
  const FlyNowSettings& b = campaign->Settings();
  const std::function<int64_t()> altitude = [&] { return b.dogfightAltitudeFeet; },
                                 minutes = [&] { return b.spawnMinutes; },
                                 flight = [&] { return b.pilotsPerFlight; },
                                 spawn = [&] { return b.spawnedPilotsPerFlight; },
                                 setting = [&] { return b.oppositionPageValue; };
  // Where pressed and field are the same id, the number was typed; where they differ, pressed is
  // an arrow beside the field. Arrow 20050 takes 5000 to 5500, one step of 500, but leaves 20000
  // alone because that is the upper limit.
  struct Case {
    const char* start;
    uint32_t pressed, field;
    int64_t stored;
    std::function<int64_t()> value;
  } cases[] = {
      {"25000", 20051, 20051, 20000, altitude},
      {"0", 20056, 20056, 1, minutes},
      {"99", 20069, 20069, 10, flight},
      {"0", 20069, 20069, 1, flight},
      {"11", 20089, 20089, 10, spawn},
      {"0", 20089, 20089, 0, spawn},
      {"6", 20092, 20092, 5, setting},
      {"", 20056, 20056, 1, minutes},
      // The arrows step from what the field shows and meet the same clamp.
      {"20000", 20050, 20051, 20000, altitude},
      {"0", 20049, 20051, 0, altitude},
      {"5000", 20050, 20051, 5500, altitude},
      {"5000", 20049, 20051, 4500, altitude},
      {"15", 20055, 20056, 15, minutes},
      {"1", 20054, 20056, 1, minutes},
      {"10", 20068, 20069, 10, flight},
      {"1", 20067, 20069, 1, flight},
      {"0", 20087, 20089, 0, spawn},
      {"5", 20091, 20092, 5, setting},
      {"0", 20090, 20092, 0, setting},
      {"3", 20091, 20092, 4, setting},
  };
  for (const Case& c : cases) {
    // Setting the text changes only what the field shows; the number is read, clamped and stored
    // when the handler runs.
    ASSERT_TRUE(shell::KVTextSetText(c.field, c.start));
    use(c.pressed);
    EXPECT_EQ(c.value(), c.stored) << c.start << " then " << c.pressed;
    // The field must be rewritten as well as the setting: 99 typed as the flight's size leaves 10
    // in both.
    EXPECT_EQ(std::string(shell::KVTextGetText(c.field)), std::to_string(c.stored))
        << c.start << " then " << c.pressed;
  }
  // The summary follows the flight's size.
  ASSERT_TRUE(shell::KVTextSetText(20069, "3"));
  use(20069);
  EXPECT_EQ(std::string(shell::KVTextGetText(shell::fly_now::kPlayerFlight)).substr(0, 2), "3 ");
}

TEST_F(FlyNowScreen, TogglesSetAndClearTheirFlags) {
  open();
  const std::pair<uint32_t, uint32_t> toggles[] = {
      {20052, 0x2},  {20057, 0x4},   {20070, 0x8},   {20071, 0x10},  {20072, 0x20},  {20073, 0x40},
      {20074, 0x80}, {20075, 0x100}, {20076, 0x200}, {20093, 0x400}, {20094, 0x800},
  };
  // Starting from zero lets the loop compare the whole word, so a toggle that also touched
  // another's bit would fail.
  campaign->Settings().flags = 0;
  for (auto [id, flag] : toggles) {
    KVToggleSet(id, 1);
    use(id);
    EXPECT_EQ(campaign->Settings().flags, flag) << id;
    KVToggleSet(id, 0);
    use(id);
    EXPECT_EQ(campaign->Settings().flags, 0u) << id;
  }
  // Missions and Dogfight are one choice of two.
  use(shell::fly_now::kDogfight);
  // One flag serves both choices: Dogfight sets it, and Missions is simply its absence, which is
  // why the word is 0 again afterwards.
  EXPECT_EQ(campaign->Settings().flags, uint32_t(FlyNowDogfight));
  EXPECT_EQ(KVToggleGet(shell::fly_now::kMissions), 0);
  EXPECT_EQ(std::string(shell::KVTextGetText(shell::fly_now::kMissionName)), "Dogfight");
  use(shell::fly_now::kMissions);
  EXPECT_EQ(campaign->Settings().flags, 0u);
  EXPECT_EQ(KVToggleGet(shell::fly_now::kDogfight), 0);
}

TEST_F(FlyNowScreen, APageOpensOverThreeStepsAndItsTabClosesIt) {
  open();
  using namespace shell::fly_now;
  EXPECT_EQ(shell::FlyNowOpenPage(), kNoPage);
  EXPECT_TRUE(shown(kPanel));
  use(20002);
  // Using a tab only starts the change; the page is not there until enough input passes have run.
  EXPECT_TRUE(shell::FlyNowPageChanging());
  finishPageChange();
  EXPECT_EQ(shell::FlyNowOpenPage(), 1);
  EXPECT_TRUE(shown(20036));
  EXPECT_FALSE(shown(kPanel));
  use(kMissions);
  EXPECT_TRUE(shown(kPageMissionName));
  EXPECT_FALSE(shown(20051)) << "the dogfight's controls wait for its toggle";
  use(kDogfight);
  EXPECT_TRUE(shown(20051));
  EXPECT_FALSE(shown(kPageMissionName));
  EXPECT_FALSE(shown(20056)) << "no timed spawns, no minutes";
  // Set by hand because use() skips the click that would turn the toggle on.
  KVToggleSet(kTimedSpawns, 1);
  use(kTimedSpawns);
  EXPECT_TRUE(shown(20056));

  // Another page closes this one; its own tab closes it.
  use(20004);
  finishPageChange();
  EXPECT_EQ(shell::FlyNowOpenPage(), 3);
  // The handler has to clear the old page's tab itself, since nobody clicked it.
  EXPECT_EQ(KVToggleGet(20002), 0);
  EXPECT_EQ(KVToggleGet(20004), 1);
  EXPECT_FALSE(shown(20051));
  EXPECT_FALSE(shown(20036));
  EXPECT_TRUE(shown(20079));
  use(20004);
  finishPageChange();
  EXPECT_EQ(shell::FlyNowOpenPage(), kNoPage);
  EXPECT_EQ(KVToggleGet(20004), 0);
  EXPECT_FALSE(shown(20079));
  EXPECT_TRUE(shown(kPanel));

  // A page button opens its page and sets its tab.
  use(20011);
  finishPageChange();
  EXPECT_EQ(shell::FlyNowOpenPage(), 4);
  // Button 20011 and tab 20005 lead to the same page, and the tab shows it whichever of them was
  // used.
  EXPECT_EQ(KVToggleGet(20005), 1);
}

// The panel that stands for no page slides open a frame of its art a frame
// before the first page comes, and closed after the last page has gone,
// with its sound from the start of each slide until it has closed.
TEST_F(FlyNowScreen, ThePanelSlidesOpenBeforeTheFirstPageAndClosedAfterTheLast) {
  controltest::SoundLog sounds;
  open();
  using namespace shell::fly_now;
  const TBIButton* panel = TBIButton::Find(kPanel);
  ASSERT_NE(panel, nullptr);
  ASSERT_GE(panel->frameCount, 3) << "the slide has frames between closed and open";
  // The panel's last frame. From here on this name hides the fixture's open(), which can no longer
  // be called plainly in this test.
  const int32_t open = panel->frameCount - 1;
  std::vector<int32_t> opening, closing;
  for (int32_t f = 0; f <= open; ++f) opening.push_back(f);
  // The same frames backwards: a panel of four frames opens as 0, 1, 2, 3 and closes as 3, 2, 1,
  // 0.
  closing.assign(opening.rbegin(), opening.rend());

  use(20002);
  // The exact sequence is compared, so a skipped frame fails as much as a wrong end.
  EXPECT_EQ(finishPageChange(), opening);
  EXPECT_EQ(shell::FlyNowOpenPage(), 1);
  EXPECT_FALSE(shown(kPanel));
  EXPECT_TRUE(shown(20036));
  EXPECT_TRUE(shown(kMissions));
  EXPECT_EQ(sounds.played, std::vector<uint32_t>{3007});
  EXPECT_TRUE(sounds.stopped.empty()) << "an opened panel leaves its sound to end";

  use(20004);
  EXPECT_EQ(finishPageChange(), std::vector<int32_t>{}) << "from page to page the panel stays away";
  EXPECT_EQ(sounds.played.size(), 1u);

  // The open page's tab, clicked, closes it.
  controltest::mouse(screen.get(), 95, 266, kTBButtonDown | kTBButtonWentDown);
  TBHotspot::ProcessAll(0);
  controltest::mouse(screen.get(), 95, 266, 0);
  EXPECT_EQ(KVToggleGet(20004), 0);
  EXPECT_EQ(finishPageChange(), closing);
  EXPECT_EQ(shell::FlyNowOpenPage(), kNoPage);
  EXPECT_TRUE(shown(kPanel));
  EXPECT_FALSE(shown(20078));
  EXPECT_EQ(std::count(sounds.played.begin(), sounds.played.end(), 3007u), 2);
  // Both slides start the sound, but only the closing one stops it, so there are two starts and
  // one stop.
  EXPECT_EQ(sounds.stopped, std::vector<uint32_t>{3007});

  // A tab used twice while the panel opens sends it back closed.
  use(20003);
  // Three passes leave the change unfinished, so the second use of the tab meets a panel still on
  // its way.
  TBHotspot::ProcessAll(0);
  TBHotspot::ProcessAll(0);
  TBHotspot::ProcessAll(0);
  use(20003);
  const std::vector<int32_t> back = finishPageChange();
  ASSERT_FALSE(back.empty());
  // How many frames come back depends on how far the panel had got, so only the last one, closed,
  // is fixed.
  EXPECT_EQ(back.back(), 0);
  EXPECT_EQ(shell::FlyNowOpenPage(), kNoPage);
  EXPECT_FALSE(shown(20058)) << "the page never came";
  EXPECT_EQ(sounds.stopped.size(), 2u);
}

// The dogfight's labels stand beside its fields and go with them: none
// while Missions is chosen, the minutes' only with timed spawns.
TEST_F(FlyNowScreen, TheDogfightsLabelsGoWithItsFields) {
  open();
  using namespace shell::fly_now;
  struct Band {
    int top, bottom;
  };
  // Rows on the screen, the bottom one excluded. The altitude and minutes bands lie inside the
  // labels band, so each label can be checked alone and then all of them together.
  const Band labels{166, 318}, altitude{180, 200}, minutes{252, 272};
  // Redraws everything and returns a copy of the band's pixels, which later drawing cannot change.
  // Columns 460 up to 605 are taken, 145 to a row, so the 20 rows of the altitude band give 2900
  // values.
  auto picture = [&](Band band) {
    TBHotspot::DrawAll(0, 0);
    std::vector<uint16_t> pixels;
    for (int y = band.top; y < band.bottom; ++y) {
      const auto* row = reinterpret_cast<const uint16_t*>(screen->pixels() + y * screen->stride());
      pixels.insert(pixels.end(), row + 460, row + 605);
    }
    return pixels;
  };
  use(20002);
  finishPageChange();
  use(kMissions);
  // Taken while Missions is chosen and no dogfight label shows. Later pictures are compared with
  // these, so the test needs no stored image and does not depend on the font or the background.
  const auto bare = picture(labels), bareAltitude = picture(altitude),
             bareMinutes = picture(minutes);

  use(kDogfight);
  KVToggleSet(kTimedSpawns, 1);
  use(kTimedSpawns);
  EXPECT_NE(picture(altitude), bareAltitude) << "the altitude's label comes with its field";
  EXPECT_NE(picture(minutes), bareMinutes) << "and the minutes' with theirs";

  KVToggleSet(kTimedSpawns, 0);
  use(kTimedSpawns);
  // Equal to the first picture, so the label's pixels have really been replaced by the background
  // and not merely left undrawn.
  EXPECT_EQ(picture(minutes), bareMinutes) << "no timed spawns, no minutes' label";
  EXPECT_NE(picture(altitude), bareAltitude);

  use(kMissions);
  EXPECT_EQ(picture(labels), bare) << "Missions leaves none of the dogfight's labels";
}

TEST_F(FlyNowScreen, TheListsChooseTheBlocksValuesAndCoverWhatIsBelow) {
  open();
  // The pilot list opens over the pilot's figures and gives them back.
  use(20001);
  finishPageChange();
  ASSERT_TRUE(shown(shell::fly_now::kFirstFigure));
  use(20021);
  EXPECT_TRUE(shown(20023));
  // The list covers the figures' place, so they are hidden while it is open and must return when
  // the same toggle closes it.
  EXPECT_FALSE(shown(shell::fly_now::kFirstFigure));
  use(20021);
  EXPECT_FALSE(shown(20023));
  EXPECT_TRUE(shown(shell::fly_now::kFirstFigure));

  use(20005);
  finishPageChange();
  choose(20098, 20100, 1);
  // Rows count from 0 and are stored as they are: row 1 is theatre 1, and further down row 15 is
  // hour 15.
  EXPECT_EQ(campaign->Settings().theatre, 1);
  EXPECT_EQ(std::string(shell::KVTextGetText(shell::fly_now::kTheatreName)), "Sicily");
  ASSERT_EQ(KVAsList(20100)->count, 3);
  choose(20106, 20108, 15);
  EXPECT_EQ(campaign->Settings().missionHour, 15u);

  use(20002);
  finishPageChange();
  choose(20040, 20042, 4);
  EXPECT_EQ(campaign->Settings().missionType, 4u);
  EXPECT_EQ(KVAsList(20042)->count, 14);
  use(20003);
  finishPageChange();
  choose(20060, 20062, 28);
  EXPECT_EQ(campaign->Settings().playerAircraftType, 28);
  // The 47 rows run from 0 to 46, so type 47, which a new pilot record starts with, cannot be
  // chosen here.
  EXPECT_EQ(KVAsList(20062)->count, 47);
}

TEST_F(FlyNowScreen, FlyBuildsTheMissionSavesThePilotChoiceAndLeavesTheShell) {
  // The players are written before the screen opens, so that its pilot list has both to show.
  writeTwoPlayers();
  open();
  ASSERT_EQ(KVAsList(20023)->count, 2);
  use(20001);
  finishPageChange();
  choose(20021, 20023, 1);
  const roster::PlayerRecord* chosen = campaign->CurrentPlayer();
  ASSERT_NE(chosen, nullptr);
  // The expected name comes from the chosen record, so the test does not rely on which of the two
  // players stands on row 1.
  EXPECT_EQ(std::string(shell::KVTextGetText(shell::fly_now::kPilotName)),
            std::string(chosen->firstName) + " Flier");
  use(20005);
  finishPageChange();
  choose(20098, 20100, 2);
  use(shell::fly_now::kDogfight);
  use(shell::fly_now::kFly);
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(messages().empty()) << messages().front();
  EXPECT_TRUE(shell::TheShellLoop().done());
  EXPECT_EQ(shell::CurrentScreenNumber(), shell::screen::kKeepCurrent);
  // Fly and Quit both end the shell's loop; this value is what tells them apart, 0 here and 1
  // after Quit.
  EXPECT_EQ(data.quitRequested, 0);
  EXPECT_EQ(data.flyNow.theatre, 2);
  EXPECT_NE(data.flights.GetPlayerFlight(), nullptr);
  // Clears the preferences in memory and loads them again, so the value below can come only from
  // what Fly saved.
  resetPreferences();
  ASSERT_TRUE(loadPreferences());
  EXPECT_EQ(getPreferenceUInt32(PREF_FLY_NOW_PLAYER), 1u);
}

TEST_F(FlyNowScreen, AFailedBuildStaysOnTheScreenWithTheMessage) {
  open();
  // Theatre 0 has no places here, so no mission finds a target.
  campaign->Settings().theatre = 0;
  // The dogfight flag has to be off, because the failure wanted here is that of a mission looking
  // for its target.
  campaign->SetFlag(FlyNowDogfight, false);
  campaign->Settings().missionType = 1;
  use(shell::fly_now::kFly);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], shell::kFlightFailedText);
  EXPECT_FALSE(shell::TheShellLoop().done());
  EXPECT_EQ(shell::CurrentScreenNumber(), shell::screen::kFlyNow);
  // The controls must still be there, so that the player can change the settings and try again.
  EXPECT_NE(TBHotspot::Find(shell::fly_now::kFly, 0), nullptr);
}

TEST_F(FlyNowScreen, QuitAsksTheProgramToEndAndMainMenuShutsTheCampaign) {
  open();
  use(shell::fly_now::kMainMenu);
  EXPECT_EQ(shell::CurrentScreenNumber(), shell::screen::kMainMenu);
  EXPECT_FALSE(campaign->IsInitialised());
  // Main Menu has shut the campaign down, so the screen is opened afresh before Quit is tried.
  open();
  use(shell::fly_now::kQuit);
  EXPECT_EQ(data.quitRequested, 1);
  EXPECT_TRUE(shell::TheShellLoop().done());
  EXPECT_FALSE(campaign->IsInitialised());
}

}  // namespace
