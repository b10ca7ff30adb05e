/*
 * Connects the Fly Now screen's controls to the campaign and the page changer. Setup replaces the
 * shared ScreenState, hooks the per-frame processes onto the picture, the panel and the animated
 * buttons, then fills lists and fields from the campaign. The handler tries an id as a tab or page
 * button, then as a list or value control, and last as a command that flies, leaves or quits. A
 * page request is only recorded here; PageChangeProcess carries it out over later frames. Setup
 * and handler both return early when there is no campaign.
 */
#include "shell/flynowscreen/FlyNowScreen.h"

#include "platform/Clock.h"
#include "records/TransData.h"
#include "services/prefs/GamePreferences.h"
#include "shell/controls/buttons/KVRollovers.h"
#include "shell/controls/lists/KelvaroListBox.h"
#include "shell/dialogs/MessageBox.h"
#include "shell/flynow/CampFlyNow.h"
#include "shell/flynowscreen/FlyNowCampaign.h"
#include "shell/flynowscreen/FlyNowParts.h"
#include "shell/frame/ShellFrame.h"
#include "shell/screens/Screens.h"
#include "toolbox/iface/TBIButton.h"
#include "toolbox/random/TBRandom.h"

namespace shell {

using namespace fly_now;

namespace {

constexpr int32_t kPageButtonSound = 3008;
constexpr uint32_t kPilotList = 20023;
constexpr int32_t kSeedRange = 1000;
constexpr char kNewPilotFirstName[] = "Brask", kNewPilotLastName[] = "Pilot";

PilotDataOpener gPilotDataOpener = nullptr;

// The purpose of the visit reaches only an installed opener; the plain screen switch has no way to
// pass it on.
void openPilotData(PilotDataOpening opening) {
  if (gPilotDataOpener != nullptr) {
    gPilotDataOpener(opening);
    return;
  }
  SwitchScreen(screen::kPilotData);
}

void leaveFor(int32_t number) {
  ClosePages();
  SwitchScreen(number);
}

void fly(flynow::CampFlyNow& campaign) {
  // A failed build leaves the player on this screen, with the saved player preference untouched.
  if (!campaign.BuildMission()) {
    ShowMessage(kMessageOk, kFlightFailedText);
    return;
  }
  const KelvaroListBox* pilots = KVAsList(kPilotList);
  // Without a list, or with a negative selection, the campaign's current player is used. What gets
  // saved is IndexOnReload's answer, not the list position itself.
  const int32_t chosen = pilots != nullptr && pilots->selection >= 0
                             ? pilots->selection
                             : int32_t(campaign.Players().GetCurrentIndex());
  prefs::setFlyNowPlayer(campaign.Players().IndexOnReload(uint32_t(chosen)));
  savePreferences();
  for (uint32_t panel : {kPhoto, kAircraftPanel, kOppositionPanel}) HideControl(panel);
  SwitchScreen(screen::kKeepCurrent);
  ExitShell();
}

void newPilot(flynow::CampFlyNow& campaign) {
  roster::PlayerMgr& players = campaign.Players();
  roster::PlayerRecord* record = players.NewPlayer(kNewPilotFirstName, kNewPilotLastName);
  if (record == nullptr) return;
  // AddPlayer returns the index that SelectPlayer needs, so the record joins the roster before it
  // is selected.
  const uint32_t index = players.AddPlayer(record);
  players.SavePlayer(record);
  campaign.SelectPlayer(index);
  ClosePages();
  openPilotData(PilotDataOpening::kNewPilot);
}

}  // namespace

int32_t FlyNowOpenPage() { return State().openPage; }
bool FlyNowPageChanging() { return State().changing; }
void SetPilotDataOpener(PilotDataOpener opener) { gPilotDataOpener = opener; }

int32_t FlyNowSetup(ProgInterface*, const char*) {
  flynow::CampFlyNow* campaign = FlyNowCampaign();
  if (campaign == nullptr) return 0;
  if (!campaign->IsInitialised()) campaign->Init();
  ScreenState& s = State();
  // The state is a static that outlives a visit, so it is replaced whole; ClosePages then brings
  // controls, tabs and the panel's frame into line with it.
  s = ScreenState{};
  ClosePages();
  ShowControl(kPanel);
  InitDropLists();
  if (TBHotspot* picture = TBHotspot::Find(kPicture, 0)) {
    picture->flags |= kTBHotAlways;
    picture->processFunction = PageChangeProcess;
  }
  if (TBHotspot* panel = TBHotspot::Find(kPanel, 0)) {
    panel->flags |= kTBHotAlways;
    panel->processFunction = PanelSlideProcess;
  }
  for (uint32_t id : kAnimatedButtons) {
    if (TBHotspot* button = TBHotspot::Find(id, 0)) {
      button->flags |= kTBHotAlways;
      button->processFunction = AnimatedButtonProcess;
    }
  }
  FillLists(*campaign);
  // No page is open yet, so ShowMissionControls, called from here, returns at once; page 1 asks
  // for its controls again when it comes in.
  ShowValues(*campaign);
  // Leaves one of 1000 seeds: a tick count of 123456 gives 456.
  TBRandom::Seed(int(plat::tickMs() % kSeedRange));
  return 0;
}

uint32_t FlyNowHandler(uint32_t id, uint32_t events) {
  flynow::CampFlyNow* campaign = FlyNowCampaign();
  if (campaign == nullptr) return events;
  if (id >= kFirstTab && id < kFirstTab + kPages) {
    RequestPage(int32_t(id - kFirstTab));
    return events;
  }
  if (id >= kFirstPageButton && id < kFirstPageButton + kPages) {
    if (TBHotspot::GetFlags(id, 0) & kTBHotDisabled) return events;
    const int32_t page = int32_t(id - kFirstPageButton);
    // RequestPage has the last word on the tabs: for the page already open or requested it turns
    // the tab off again and closes the page.
    KVToggleSet(kPageTable[page].tab, 1);
    KVPlaySound(kPageButtonSound);
    RequestPage(page);
    return events;
  }
  if (HandleListEvent(id, *campaign) || HandleValueEvent(id, *campaign)) return events;
  switch (id) {
    case kMainMenu:
    case kMainMenuToo:
      campaign->Shutdown();
      leaveFor(screen::kMainMenu);
      break;
    case kFly: fly(*campaign); break;
    case kEditPilot:
      ClosePages();
      openPilotData(PilotDataOpening::kEdit);
      break;
    case kNewPilot: newPilot(*campaign); break;
    case kNotImplemented: ShowMessage(kMessageOk, kNotImplementedText); break;
    case kGraphics: leaveFor(screen::kGraphics); break;
    case kControls: leaveFor(screen::kControls); break;
    case kQuit:
      if (TransData* data = ShellTransData()) data->quitRequested = 1;
      campaign->Shutdown();
      ClosePages();
      ExitShell();
      break;
    // Any id left over may come here, since StartAnimation ignores those not in kAnimatedButtons.
    default: StartAnimation(id); break;
  }
  return events;
}

void InstallFlyNowScreen() {
  SetScreenEntry(screen::kFlyNow, {kFlyNowFile, FlyNowHandler, FlyNowSetup});
}

}  // namespace shell
