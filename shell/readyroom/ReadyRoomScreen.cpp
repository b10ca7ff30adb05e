#include "shell/readyroom/ReadyRoomScreen.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "records/TransData.h"
#include "shell/controls/buttons/KVRollovers.h"
#include "shell/controls/buttons/KVScrollers.h"
#include "shell/controls/lists/KVDropList.h"
#include "shell/controls/lists/KelvaroStringList.h"
#include "shell/controls/menus/DropMenu.h"
#include "shell/controls/pages/ScreenPages.h"
#include "shell/dialogs/MessageBox.h"
#include "shell/finderscreen/GameFinderScreen.h"
#include "shell/frame/ShellFrame.h"
#include "shell/multiplayer/CampMultiplayer.h"
#include "shell/multiplayer/ReadyRoom.h"
#include "shell/multiplayer/ShellNetwork.h"
#include "shell/screens/Screens.h"
#include "shell/strings/ShellStrings.h"
#include "shell/text/KVTextControl.h"
#include "toolbox/hotspots/TBHotspot.h"

namespace shell {

namespace {

using namespace ready_room;
namespace page = KVShell::ready_room_page;

constexpr int32_t kPageCount = 5;
constexpr int32_t kRulesPage = 2;  // never enabled
constexpr uint32_t kPageFrames[kPageCount] = {31010, 31026, 31053, 31054, 31064};
constexpr uint32_t kPageTabs[kPageCount] = {31001, 31002, 31003, 31004, 31005};
constexpr uint32_t kFirstPageControl[kPageCount] = {31011, 31027, 0, 31055, 31065};
constexpr uint32_t kLastPageControl[kPageCount] = {31025, 31052, 0, 31063, 31069};
constexpr int32_t kMostTeams = 4;
constexpr int32_t kHiddenMenuItems = 8;
constexpr int32_t kAircraftListGrowth = 47;
constexpr int32_t kTextDefaultPaint = 293;
constexpr int32_t kPaintNameSize = 24;
constexpr const char kUnknownMarkings[] = "?";

// The page tabs that the paint drop-down covers.
constexpr uint32_t kCoveredTabs[] = {31001, 31002, 31003};

// The page the room opens on is the one it showed last.
int32_t gCurrentPage = page::kTeams;

void showPageControls(int32_t page, bool on);

struct Screen final : KVShell::ReadyRoomView {
  KVShell::ReadyRoom room;
  KVDropList aircraftDrop, paintDrop;
  DropMenu menu;
  PageChange pages{kPageFrames, showPageControls, gCurrentPage, gCurrentPage};

  Screen(TransData& data, KVShell::CampMultiplayer& campaign)
      : room(data, KVShell::shellNetwork(), campaign, *this) {}

  void ShowMessage(const char* text) override { shell::ShowMessage(kMessageOk, text); }
  void ShowMessageId(int32_t id) override { shell::ShowMessageId(kMessageOk, id); }
  void SwitchScreen(int32_t number) override { shell::SwitchScreen(number); }
  int32_t CurrentScreen() const override { return CurrentScreenNumber(); }
  int CurrentPage() const override { return pages.current; }
  void ExitShell() override { shell::ExitShell(); }
  void ShutdownCampaign() override {
    if (KVShell::CampMultiplayer* campaign = MultiplayerCampaign()) campaign->Shutdown();
  }
  void SetPlayers(const std::vector<KVShell::ListLine>& lines) override;
  void SetTeamLines(const std::vector<KVShell::ListLine>& lines) override;
  void SetChat(const std::vector<std::string>& lines) override;
  void SetAircraftChoices(const std::vector<std::string>& names, int selected) override;
  void SetAircraftText(const char* name) override { KVTextSetText(kAircraftText, name); }
  std::string PaintText() const override {
    const char* text = KVTextGetText(kPaintText);
    return text != nullptr ? text : "";
  }
  void SetInfo(const char* text) override { KVTextSetText(kInfo, text); }
  void ShowTeams(int teamCount, int selected) override;
  void ClearScores() override;
  void AddScoreLine(const KVShell::ListLine& name, const char* value) override;
  void HideJoin() override { ShowControl(kJoin, false); }
};

std::unique_ptr<Screen>& screenObject() {
  static std::unique_ptr<Screen> s;
  return s;
}
Screen* gScreen = nullptr;

bool pageShown(int32_t page) { return gScreen != nullptr && gScreen->pages.ControlsShown(page); }

bool longerThanShown(uint32_t listId) {
  const KelvaroStringList* list = KVAsStringList(listId);
  return list != nullptr && list->count > list->rowsPerPage;
}

// A list's arrows and thumb, shown only when it is longer than it shows.
void showScrolling(uint32_t listId, uint32_t up, uint32_t down, uint32_t thumb, bool on) {
  const bool scrolls = on && longerThanShown(listId);
  for (uint32_t id : {up, down, thumb}) ShowControl(id, scrolls);
  if (scrolls) KVThumbSync(thumb);
}

void addRow(KelvaroStringList& list, const std::string& text, bool marked) {
  list.AddString(text.c_str(), marked ? kKVItemMarked : 0);
  if (list.top < 0) list.top = 0;  // an empty list has no top row
}

void fillList(uint32_t listId, const std::vector<KVShell::ListLine>& lines) {
  KelvaroStringList* list = KVAsStringList(listId);
  if (list == nullptr) return;
  list->Clear();
  for (const KVShell::ListLine& line : lines) addRow(*list, line.text, line.marked);
  list->top = 0;
  list->redraw = 1;
}

void showTeamControls(bool on, int32_t teamCount) {
  for (int32_t t = 0; t < kMostTeams; ++t) {
    const bool team = on && t < teamCount;
    ShowControl(kFirstTeam + uint32_t(t), team);
    ShowControl(kFirstTeamLabel + uint32_t(t), team);
    if (t >= 1) ShowControl(kFirstTeamMark + uint32_t(t), team);
  }
  ShowControl(kPlayers, on);
  showScrolling(kPlayers, kPlayersUp, kPlayersDown, kPlayersThumb, on);
}

void showCovered(bool on) {
  for (uint32_t id = kFirstCovered; id <= kLastCovered; ++id) ShowControl(id, on);
}

void showCoveredTabs(bool on) {
  for (uint32_t id : kCoveredTabs) ShowControl(id, on);
  if (on) EnableControl(kPageTabs[kRulesPage], false);
}

void closeDrops() {
  Screen& s = *gScreen;
  if (s.aircraftDrop.IsOpen()) s.aircraftDrop.Toggle();
  if (s.paintDrop.IsOpen()) {
    s.paintDrop.Toggle();
    showCoveredTabs(true);
  }
}

void showPageControls(int32_t page, bool on) {
  if (gScreen == nullptr) return;
  KVShell::ReadyRoom& room = gScreen->room;
  if (on) {
    switch (page) {
      case page::kTeams:
        showTeamControls(true, room.TeamCount());
        room.FillPlayers();
        break;
      case page::kAircraft:
        for (uint32_t id : {kAircraftText, kAircraftOpener, kPaintText, kPaintOpener, kTeamList})
          ShowControl(id, true);
        showCovered(true);
        room.FillTeams();
        break;
      case page::kChat:
        for (uint32_t id : {kChat, kChatEntry, kChatSend}) ShowControl(id, true);
        room.FillChat();
        break;
      case page::kScores:
        ShowControl(kScoreNames, true);
        ShowControl(kScoreValues, true);
        room.RequestScores();
        break;
      default: break;
    }
    return;
  }
  if (page == page::kAircraft) closeDrops();
  if (kFirstPageControl[page] == 0) return;  // page 2 has no controls
  for (uint32_t id = kFirstPageControl[page]; id <= kLastPageControl[page]; ++id)
    ShowControl(id, false);
}

void Screen::SetPlayers(const std::vector<KVShell::ListLine>& lines) {
  fillList(kPlayers, lines);
  if (pageShown(page::kTeams))
    showScrolling(kPlayers, kPlayersUp, kPlayersDown, kPlayersThumb, true);
}

void Screen::SetTeamLines(const std::vector<KVShell::ListLine>& lines) {
  fillList(kTeamList, lines);
  if (pageShown(page::kAircraft))
    showScrolling(kTeamList, kTeamListUp, kTeamListDown, kTeamListThumb, true);
}

void Screen::SetChat(const std::vector<std::string>& lines) {
  KelvaroStringList* list = KVAsStringList(kChat);
  if (list == nullptr) return;
  list->Clear();
  for (const std::string& line : lines) list->AddWrappedString(line.c_str(), 0);
  // The newest line shows: a long chat is scrolled to its end.
  const bool scrolls = longerThanShown(kChat);
  KVListSetTop(kChat, scrolls ? list->count - list->rowsPerPage : 0);
  if (pageShown(page::kChat)) showScrolling(kChat, kChatUp, kChatDown, kChatThumb, true);
}

void Screen::SetAircraftChoices(const std::vector<std::string>& names, int selected) {
  KelvaroStringList* list = KVAsStringList(kAircraftList);
  if (list == nullptr) return;
  list->Clear();
  for (const std::string& name : names) addRow(*list, name, false);
  list->SetSelection(selected);
}

void Screen::ShowTeams(int count, int selected) {
  for (int32_t t = 0; t < kMostTeams; ++t) {
    KVToggleSet(kFirstTeam + uint32_t(t), t == selected ? 1 : 0);
    KVTextSetHighlight(kFirstTeamLabel + uint32_t(t), t == selected);
  }
  // The ground rules may have changed how many teams there are.
  if (pageShown(page::kTeams)) showTeamControls(true, count);
}

void Screen::ClearScores() {
  for (uint32_t id : {kScoreNames, kScoreValues}) {
    if (KelvaroStringList* list = KVAsStringList(id)) {
      list->Clear();
      list->top = 0;
      list->redraw = 1;
    }
  }
  showScrolling(kScoreNames, kScoresUp, kScoresDown, kScoresThumb, false);
}

void Screen::AddScoreLine(const KVShell::ListLine& name, const char* value) {
  KelvaroStringList* names = KVAsStringList(kScoreNames);
  KelvaroStringList* values = KVAsStringList(kScoreValues);
  if (names == nullptr || values == nullptr) return;
  addRow(*names, name.text, name.marked);
  addRow(*values, value, false);
  names->redraw = values->redraw = 1;
  if (pageShown(page::kScores))
    showScrolling(kScoreNames, kScoresUp, kScoresDown, kScoresThumb, true);
}

uint32_t pageFrameProcess(TBHotspot* frame, uint32_t) {
  return gScreen != nullptr ? gScreen->pages.AnimateFrame(frame) : 0;
}

// The page switch in three frames, then the lobby's step.
uint32_t stepProcess(TBHotspot*, uint32_t events) {
  if (gScreen == nullptr) return events;
  gScreen->pages.Step();
  gScreen->room.Poll();
  return events;
}

uint32_t menuProcess(TBHotspot* panel, uint32_t input) {
  return gScreen != nullptr ? DropMenuProcess(&gScreen->menu, panel, input) : input;
}

void fillPaints() {
  KelvaroStringList* list = KVAsStringList(kPaintList);
  if (list == nullptr) return;
  list->Clear();
  char paint[kPaintNameSize] = {};
  GetShellString(kTextDefaultPaint, paint, int32_t(sizeof paint));
  addRow(*list, paint, false);
  list->SetSelection(0);
  KVTextSetText(kPaintText, paint);
}

void scroll(std::initializer_list<uint32_t> lists, uint32_t thumb, bool up) {
  for (uint32_t id : lists) up ? KVListScrollUp(id) : KVListScrollDown(id);
  KVThumbSync(thumb);
}

void toggleAircraftDrop() {
  Screen& s = *gScreen;
  s.aircraftDrop.Toggle();
  if (s.aircraftDrop.IsOpen()) {
    ShowControl(kPaintText, false);
    ShowControl(kPaintOpener, false);
    if (s.paintDrop.IsOpen()) {
      s.paintDrop.Toggle();
      showCoveredTabs(true);
    } else {
      showCovered(false);
    }
  } else {
    ShowControl(kPaintText, true);
    ShowControl(kPaintOpener, true);
    showCovered(true);
  }
}

void togglePaintDrop() {
  Screen& s = *gScreen;
  s.paintDrop.Toggle();
  const bool open = s.paintDrop.IsOpen();
  showCovered(!open);
  showCoveredTabs(!open);
}

void chooseAircraft() {
  Screen& s = *gScreen;
  KelvaroStringList* list = KVAsStringList(kAircraftList);
  if (s.aircraftDrop.IsOpen()) s.aircraftDrop.Toggle();
  ShowControl(kPaintText, true);
  ShowControl(kPaintOpener, true);
  showCovered(true);
  s.room.ChooseAircraft(list != nullptr ? list->selection : -1);
}

void choosePaint() {
  Screen& s = *gScreen;
  if (s.paintDrop.IsOpen()) s.paintDrop.Toggle();
  showCovered(true);
  showCoveredTabs(true);
  KelvaroStringList* list = KVAsStringList(kPaintList);
  if (list != nullptr && list->selection >= 0 && list->selection < list->count)
    KVTextSetText(kPaintText, list->GetString(list->selection));
  s.room.UpdateInfo();
}

void sendChat() {
  const char* text = KVTextGetText(kChatEntry);
  gScreen->room.SendChat(text != nullptr ? text : "");
  KVTextSetText(kChatEntry, "");
}

void toggleMenu() {
  Screen& s = *gScreen;
  s.menu.Toggle();
  EnableControl(kInfo, s.menu.wanted == 0);
}

}  // namespace

KVShell::ReadyRoom* ScreenReadyRoom() { return gScreen != nullptr ? &gScreen->room : nullptr; }

int32_t ReadyRoomSetup(ProgInterface*, const char*) {
  TransData* data = ShellTransData();
  KVShell::CampMultiplayer* campaign = MultiplayerCampaign();
  gScreen = nullptr;
  if (data == nullptr || campaign == nullptr) return 0;
  screenObject() = std::make_unique<Screen>(*data, *campaign);
  gScreen = screenObject().get();
  Screen& s = *gScreen;

  s.menu.Init(kMenu);
  if (TBHotspot* panel = TBHotspot::Find(kMenuPanel, 0)) panel->processFunction = menuProcess;
  for (int32_t i = 0; i < kHiddenMenuItems; ++i) {
    s.menu.itemShown[i] = 0;
    ShowControl(s.menu.itemId(i), false);
  }
  for (int32_t p = 0; p < kPageCount; ++p) {
    TBHotspot::SetFlags(kTBHotAlways | kTBHotHidden | kTBHotDisabled, kPageFrames[p], 0);
    if (TBHotspot* frame = TBHotspot::Find(kPageFrames[p], 0))
      frame->processFunction = pageFrameProcess;
    showPageControls(p, false);
  }
  EnableControl(kPageTabs[kRulesPage], false);
  TBHotspot::SetFlags(kTBHotAlways, kJoin, 0);
  if (TBHotspot* join = TBHotspot::Find(kJoin, 0)) join->processFunction = AnimatedRolloverProcess;
  ResetAnimatedRollovers();
  KVThumbLink(kPlayersThumb, kPlayers);
  s.aircraftDrop.Init(kAircraftDrop);
  if (KelvaroStringList* aircraft = KVAsStringList(kAircraftList))
    aircraft->SetGrowth(kAircraftListGrowth, 1);
  s.paintDrop.Init(kPaintDrop);
  fillPaints();
  KVThumbLink(kTeamListThumb, kTeamList);
  KVTextSetText(kChatEntry, "");
  KVThumbLink(kChatThumb, kChat);
  KVThumbLink(kScoresThumb, kScoreNames);
  KVThumbLink(kScoresThumb, kScoreValues);

  // The lobby asks for the ground rules; what comes back fills the pages.
  s.room.SetGameText(JoinedGameText());
  s.room.Enter();
  s.pages.ShowCurrent(kPageTabs);
  if (TBHotspot* step = TBHotspot::Find(kStep, 0)) {
    step->processFunction = stepProcess;
    TBHotspot::SetFlags(kTBHotAlways, kStep, 0);
  }
  return 0;
}

uint32_t ReadyRoomHandler(uint32_t id, uint32_t events) {
  if (gScreen == nullptr) return events;
  Screen& s = *gScreen;
  KVShell::ReadyRoom& room = s.room;
  if (id >= kPageTabs[0] && id <= kPageTabs[kPageCount - 1]) {
    const int32_t p = int32_t(id - kPageTabs[0]);
    if (p != s.pages.current && p != kRulesPage) {
      KVToggleSet(kPageTabs[s.pages.current], 0);
      s.pages.current = gCurrentPage = p;
    }
    return events;
  }
  if (id >= kFirstTeam && id < kFirstTeam + uint32_t(kMostTeams)) {
    room.SelectTeam(int(id - kFirstTeam));
    room.FillPlayers();
    room.FillTeams();
    room.UpdateInfo();
    return events;
  }
  switch (id) {
    case kLeave:
      room.Leave();
      shell::SwitchScreen(screen::kGameFinder);
      break;
    case kJoin: room.SendJoin(); break;
    case kPlayersUp:
    case kPlayersDown: scroll({kPlayers}, kPlayersThumb, id == kPlayersUp); break;
    case kAircraftOpener: toggleAircraftDrop(); break;
    case kAircraftList: chooseAircraft(); break;
    case kAircraftUp:
    case kAircraftDown: scroll({kAircraftList}, kAircraftThumb, id == kAircraftUp); break;
    case kPaintOpener: togglePaintDrop(); break;
    case kPaintList: choosePaint(); break;
    case kPaintUp:
    case kPaintDown: scroll({kPaintList}, kPaintThumb, id == kPaintUp); break;
    case kMarkingsPrevious:
    case kMarkingsNext: KVTextSetText(kMarkings, kUnknownMarkings); break;
    case kTeamListUp:
    case kTeamListDown: scroll({kTeamList}, kTeamListThumb, id == kTeamListUp); break;
    case kChatUp:
    case kChatDown: scroll({kChat}, kChatThumb, id == kChatUp); break;
    case kChatEntry:
    case kChatSend: sendChat(); break;
    case kScoresUp:
    case kScoresDown: scroll({kScoreNames, kScoreValues}, kScoresThumb, id == kScoresUp); break;
    case kMenu:
    case kMenuPanel: toggleMenu(); break;
    case kMenuMainMenu:
      room.Leave();
      s.ShutdownCampaign();
      shell::SwitchScreen(screen::kMainMenu);
      break;
    case kMenuQuit:
      room.Leave();
      if (TransData* data = ShellTransData()) data->quitRequested = 1;
      s.ShutdownCampaign();
      ExitShell();
      break;
    default: break;
  }
  return events;
}

void InstallReadyRoomScreen() {
  SetScreenEntry(screen::kReadyRoom, {kReadyRoomFile, ReadyRoomHandler, ReadyRoomSetup});
}

void ReleaseReadyRoomScreen() {
  gScreen = nullptr;
  screenObject().reset();
}

}  // namespace shell
