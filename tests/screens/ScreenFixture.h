#pragma once
// The shell's screens of a flight's choices in the test's process: the
// program's window and main buffer, the game folder's art, a small theatre
// for the Fly Now campaign in a scratch folder, and the message box's
// texts recorded instead of shown.

#include <memory>
#include <string>
#include <vector>

#include "net/targets/MPTargetMgr.h"
#include "records/TransData.h"
#include "services/prefs/Preferences.h"
#include "shell/campaign/Landmarks.h"
#include "shell/controls/lists/KelvaroListBox.h"
#include "shell/dialogs/MessageBox.h"
#include "shell/flynow/CampFlyNow.h"
#include "shell/flynowscreen/FlyNowCampaign.h"
#include "shell/flynowscreen/FlyNowIds.h"
#include "shell/flynowscreen/FlyNowScreen.h"
#include "shell/frame/ShellFrame.h"
#include "shell/menus/MainMenu.h"
#include "shell/pilotdata/PilotDataScreen.h"
#include "shell/roster/PlayerMgr.h"
#include "shell/screens/Screens.h"
#include "shell/strings/ShellStrings.h"
#include "tests/campaign/CampaignFixtures.h"
#include "tests/shell/ShellWindowFixture.h"
#include "toolbox/draw/TBWinBuffer.h"

namespace screentest {

inline std::vector<std::string>& messages() {
  static std::vector<std::string> m;
  return m;
}
inline int32_t& nextAnswer() {
  static int32_t a = 0;
  return a;
}
// Records the box's text; a question is answered by nextAnswer (kAnswerYes
// for Yes, anything else No).
inline bool recordMessage() {
  messages().push_back(shell::MessageBoxText());
  if (shell::MessageBoxKind() == shell::kMessageYesNo)
    shell::MessageBoxAnswer(nextAnswer() == shell::kAnswerYes ? shell::kYesButtonId
                                                              : shell::kNoButtonId);
  return true;
}

inline bool shown(uint32_t id) {
  return TBHotspot::Find(id, 0) != nullptr && !(TBHotspot::GetFlags(id, 0) & kTBHotHidden);
}

inline std::string shellText(int32_t id) {
  char text[512] = {};
  shell::GetShellString(id, text, sizeof text);
  return text;
}

class ScreenTest : public shelltest::ShellWindowTest {
 protected:
  void SetUp() override {
    ShellWindowTest::SetUp();
    folder->write("Data/LNDMRKS2.DAT", campaigntest::flyNowTheatreFile());
    folder->write("data/ACUlmara.dat", campaigntest::aircraftFile());
    folder->write("Pilot.ini", campaigntest::flyNowPilotIni());
    campaign::landmarkTable().Unload();
    resetPreferences();
    data.targetManager = &targets;
    TBMainWindow = main;
    screen = std::make_unique<TBWinBuffer>(main, 16, true);
    screen->MakeCurrent();
    shell::ResetShellFrame();
    shell::SetShellTransData(&data);
    shell::InitShellStrings();
    shell::ResetScreens();
    shell::InstallMenus();
    shell::InstallFlyNowScreen();
    shell::InstallPilotDataScreen();
    shell::SetMessageBoxRunner(recordMessage);
    messages().clear();
    nextAnswer() = 0;
  }
  void TearDown() override {
    shell::ReleaseFlyNowCampaign();
    data.flights.Reset();
    data.ResetWaypoints();
    data.pilots.Reset();
    data.squadrons.Reset();
    campaign::landmarkTable().Unload();
    shell::ResetScreens();
    shell::SetMessageBoxRunner(nullptr);
    screen.reset();
    TBHotspot::ResetAll();
    shell::ResetShellStrings();
    shell::SetShellTransData(nullptr);
    ShellWindowTest::TearDown();
  }
  // The Fly Now screen, its campaign started.
  void openFlyNow() {
    ASSERT_EQ(shell::SwitchScreen(shell::screen::kFlyNow), 0);
    ASSERT_NE(TBHotspot::Find(shell::fly_now::kFly, 0), nullptr);
    campaign = shell::FlyNowCampaign();
    ASSERT_NE(campaign, nullptr);
    ASSERT_TRUE(campaign->IsInitialised());
  }
  // Players on file before the campaign starts.
  void writePlayers(std::initializer_list<const char*> firstNames) {
    roster::PlayerMgr players;
    ASSERT_TRUE(players.SetMaster(true));
    for (const char* first : firstNames) {
      roster::PlayerRecord* r = players.NewPlayer(first, "Flier");
      players.AddPlayer(r);
      ASSERT_TRUE(players.SavePlayer(r));
    }
    players.Clear();
    players.SetMaster(false);
  }

  std::unique_ptr<TBWinBuffer> screen;
  MPTargetMgr targets;
  flynow::CampFlyNow* campaign = nullptr;
};

}  // namespace screentest
