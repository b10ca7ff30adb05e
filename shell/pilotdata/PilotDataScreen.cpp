#include "shell/pilotdata/PilotDataScreen.h"

#include "records/TransData.h"
#include "shell/controls/buttons/KVRollovers.h"
#include "shell/controls/lists/KelvaroListBox.h"
#include "shell/dialogs/MessageBox.h"
#include "shell/flynow/CampFlyNow.h"
#include "shell/flynowscreen/FlyNowCampaign.h"
#include "shell/flynowscreen/FlyNowScreen.h"
#include "shell/frame/ShellFrame.h"
#include "shell/pilotdata/PilotDataParts.h"
#include "shell/roster/PlayerRecord.h"
#include "shell/screens/Screens.h"
#include "shell/text/KVTextControl.h"
#include "toolbox/iface/TBIButton.h"

namespace shell {

using namespace pilot_data;

namespace {

struct TextField {
  uint32_t id;
  int32_t maxLength;
};
constexpr TextField kTextFields[] = {
    {kFirstName, 14}, {kLastName, 14}, {kCallSign, 15}, {kPhrase, 31}, {kFreeText, 254}};
constexpr uint32_t kPageZero[] = {17008, 17009, 17010, 17011, 17012, 17013, 17014, 17015, 17016,
                                  17017, 17018, 17025, 17026, 17027, 17028, 17029, 17032, 17044};
constexpr uint32_t kMenuLockedOnPageZero[] = {17016, 17017, 17018, 17026, 17027, 17028};
constexpr int32_t kMenuItemsShown[] = {0, 8, 9};  // Graphics, the main menu and Quit

constexpr uint32_t kPageArts[kPages] = {kPageArt, kOtherPagesArt, kOtherPagesArt};
constexpr uint32_t kTabs[kPages] = {kFirstTab, kFirstTab + 1, kFirstTab + 2};

void showPage(int32_t page, bool shown) {
  if (page == 0) {
    for (uint32_t id : kPageZero) shown ? Show(id) : Hide(id);
    if (shown) {
      ShowPhraseControls();
      ShowSoundControls();
      ChooseNoseArt(State().noseArt);
      State().changed = false;
    } else {
      for (uint32_t id : {kPhraseLabel, kPhrase, kSoundLabel, kSoundName, kSoundOpen, kSoundSpare,
                          kNoseArtLabel, kNoseArtFrame})
        Hide(id);
      if (State().sounds.IsOpen()) State().sounds.Toggle();
    }
    return;
  }
  for (uint32_t id = kFirstOtherControl; id <= kLastOtherControl; ++id) shown ? Show(id) : Hide(id);
}

// A page coming back is not an edit of the record.
void showPageKeepingChanges(int32_t page, bool shown) {
  const bool changed = State().changed;
  showPage(page, shown);
  State().changed = changed;
}

uint32_t pageArtProcess(TBHotspot* art, uint32_t) { return State().pages.AnimateFrame(art); }

uint32_t switchProcess(TBHotspot*, uint32_t events) {
  PilotDataPageStep();
  return events & ~kTBResLogic;
}

uint32_t menuProcess(TBHotspot* button, uint32_t events) {
  return DropMenuProcess(&State().menu, button, events);
}

void back() { SwitchScreen(PreviousScreenNumber()); }

// Leaving for another screen asks first when something changed; false to stay.
bool mayLeave() {
  if (!PilotDataChanged()) return true;
  if (ShowMessageId(kMessageYesNo, kSaveQuestionText) != kAnswerYes) return true;
  return PilotDataSave();
}

void leaveFor(int32_t number) {
  if (!mayLeave()) return;
  if (number == screen::kMainMenu && State().campaign) State().campaign->Shutdown();
  SwitchScreen(number);
}

void quit() {
  if (!mayLeave()) return;
  if (State().campaign) State().campaign->Shutdown();
  if (TransData* data = ShellTransData()) data->quitRequested = 1;
  ExitShell();
}

void toggleSoundList() {
  ScreenState& s = State();
  s.sounds.Toggle();
  for (uint32_t id : {kFreeText, kFirstTab + 1, kFirstTab + 2})
    s.sounds.IsOpen() ? Hide(id) : Show(id);
}

void toggleMenu() {
  ScreenState& s = State();
  s.menu.Toggle();
  if (s.pages.shown != 0) return;
  for (uint32_t id : kMenuLockedOnPageZero) {
    if (s.menu.wanted)
      TBHotspot::SetFlags(kTBHotDisabled, id, 0);
    else
      TBHotspot::ClearFlags(kTBHotDisabled, id, 0);
  }
}

void applyPick(uint32_t pick) {
  const int32_t result = SelectPAP(pick);
  if (result < kPickedNone) return;
  ScreenState& s = State();
  if (pick == kPhotoPick) {
    ChoosePhoto(result);
  } else if (pick == kPlanePick) {
    s.planeIndex = result;
    ChoosePlane(result == kPickedNone ? kNoPlane : kPaintTypes[result]);
  } else {
    ChooseNoseArt(result);
  }
}

}  // namespace

void OpenPilotData(flynow::Campaign& campaign, bool newPlayer) {
  State().campaign = &campaign;
  SwitchScreen(screen::kPilotData);
  State().newPlayer = newPlayer;
}

void pilot_data::ShowPhraseControls() {
  const bool on = State().pages.shown == 0 && KVToggleGet(kPhraseOn);
  for (uint32_t id : {kPhraseLabel, kPhrase}) on ? Show(id) : Hide(id);
}

void pilot_data::ShowSoundControls() {
  const bool on = State().pages.shown == 0 && KVToggleGet(kSoundOn);
  for (uint32_t id : {kSoundLabel, kSoundName, kSoundOpen, kSoundSpare}) on ? Show(id) : Hide(id);
  if (!on && State().sounds.IsOpen()) toggleSoundList();
}

int32_t PilotDataPage() { return State().pages.shown; }
bool PilotDataPageChanging() { return !State().pages.ControlsShown(State().pages.current); }

void PilotDataPageStep() { State().pages.Step(); }

int32_t PilotDataSetup(ProgInterface*, const char*) {
  ScreenState& s = State();
  flynow::Campaign* campaign = s.campaign;
  s = ScreenState{};
  if (campaign == nullptr) campaign = FlyNowCampaign();
  s.campaign = campaign;
  s.record = campaign != nullptr ? campaign->CurrentPlayer() : nullptr;

  s.menu.Init(kMenu);
  if (TBHotspot* panel = TBHotspot::Find(kMenuPanel, 0)) panel->processFunction = menuProcess;
  for (int32_t i = 0; i < DropMenu::kItems; ++i) s.menu.itemShown[i] = 0;
  for (int32_t i : kMenuItemsShown) s.menu.itemShown[i] = 1;
  for (int32_t page = 0; page < kPages; ++page) showPage(page, false);
  Hide(kOtherPagesArt);
  s.sounds.Init(kSoundDropList);
  for (uint32_t id = kSoundDropList; id <= kSoundDropList + 5; ++id) Hide(id);
  for (const TextField& f : kTextFields)
    if (KVTextControl* t = FindTextControl(f.id)) t->SetMaxLength(f.maxLength);

  if (s.record != nullptr) {
    const roster::PlayerRecord& r = *s.record;
    KVTextSetText(kFirstName, r.firstName);
    KVTextSetText(kLastName, r.lastName);
    KVTextSetText(kCallSign, r.callSign);
    KVTextSetText(kPhrase, r.phrase);
    KVTextSetText(kFreeText, r.freeText);
    s.planeType = kNoPlane;
    for (size_t i = 0; i < std::size(kPaintTypes); ++i)
      if (kPaintTypes[i] == r.paintShown) {
        s.planeIndex = int32_t(i);
        s.planeType = r.paintShown;
      }
    KVToggleSet(kPhraseOn, (r.flags & roster::PhraseOn) != 0);
    KVToggleSet(kSoundOn, (r.flags & roster::CustomSoundOn) != 0);
    s.photos = ListPhotos(r, &s.photo);
    s.noseArts = ListNoseArts(r, &s.noseArt);
  }
  FillSounds();
  ChoosePhoto(s.photo);
  ChoosePlane(s.planeType);
  for (uint32_t id = kFirstOtherTab; id <= kLastOtherTab; ++id)
    KVToggleSet(id, id == kFirstOtherTab);
  for (int32_t page = 0; page < kPages; ++page) KVToggleSet(kFirstTab + uint32_t(page), page == 0);
  s.pages.frames = kPageArts;
  s.pages.showControls = showPageKeepingChanges;
  for (uint32_t art : {kPageArt, kOtherPagesArt}) {
    TBHotspot::SetFlags(kTBHotAlways, art, 0);
    if (TBHotspot* h = TBHotspot::Find(art, 0)) h->processFunction = pageArtProcess;
  }
  s.pages.ShowCurrent(kTabs);
  if (TBHotspot* switcher = TBHotspot::Find(kSwitcher, 0)) {
    switcher->flags |= kTBHotAlways;
    switcher->processFunction = switchProcess;
  }
  s.changed = false;
  s.newPlayer = false;
  return 0;
}

uint32_t PilotDataHandler(uint32_t id, uint32_t events) {
  ScreenState& s = State();
  if (id >= kFirstTab && id < kFirstTab + kPages) {
    const int32_t page = int32_t(id - kFirstTab);
    if (page != s.pages.current) KVToggleSet(kFirstTab + uint32_t(s.pages.current), 0);
    KVToggleSet(id, 1);
    s.pages.current = page;
    return events;
  }
  if (id >= kFirstOtherTab && id <= kLastOtherTab) {
    for (uint32_t tab = kFirstOtherTab; tab <= kLastOtherTab; ++tab) KVToggleSet(tab, tab == id);
    KVListScrollUp(kOtherList);
    return events;
  }
  if (s.sounds.ScrollByArrow(id)) return events;
  switch (id) {
    case kCancel:
      PilotDataDiscardNew();
      back();
      break;
    case kSave:
      if (PilotDataSave()) back();
      break;
    case kRealism: ShowMessage(kMessageOk, kRealismNotice); break;
    case kPhoto:
    case kPhotoPick: applyPick(kPhotoPick); break;
    case kPlane:
    case kPlanePick: applyPick(kPlanePick); break;
    case kNoseArt:
    case kNoseArtPick: applyPick(kNoseArtPick); break;
    case kPhotoBack: StepPhoto(-1); break;
    case kPhotoNext: StepPhoto(1); break;
    case kPlaneBack: StepPlane(-1); break;
    case kPlaneNext: StepPlane(1); break;
    case kNoseArtBack: StepNoseArt(-1); break;
    case kNoseArtNext: StepNoseArt(1); break;
    case kFirstName:
    case kLastName:
    case kCallSign:
    case kPhrase:
    case kFreeText: s.changed = true; break;
    case kPhraseOn:
      s.changed = true;
      ShowPhraseControls();
      break;
    case kSoundOn:
      s.changed = true;
      ShowSoundControls();
      break;
    case kSoundOpen: toggleSoundList(); break;
    case kSoundList: {
      toggleSoundList();
      const char* chosen = ChosenSound();
      if (chosen != nullptr) KVTextSetText(kSoundName, chosen);
      s.changed = true;
      break;
    }
    case kOtherUp: KVListScrollUp(kOtherList); break;
    case kOtherDown: KVListScrollDown(kOtherList); break;
    case kMenu:
    case kMenuPanel:
    case 17057:
    case 17059: toggleMenu(); break;
    case kMenuGraphics: leaveFor(screen::kGraphics); break;
    case kMenuControls: leaveFor(screen::kControls); break;
    case kMenuMainMenu: leaveFor(screen::kMainMenu); break;
    case kMenuQuit: quit(); break;
    default: break;
  }
  return events;
}

void InstallPilotDataScreen() {
  SetScreenEntry(screen::kPilotData, {kPilotDataFile, PilotDataHandler, PilotDataSetup});
  SetPilotDataOpener([](PilotDataOpening opening) {
    if (flynow::CampFlyNow* campaign = FlyNowCampaign())
      OpenPilotData(*campaign, opening == PilotDataOpening::kNewPilot);
  });
}

}  // namespace shell
