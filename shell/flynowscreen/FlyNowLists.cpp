// The Fly Now screen's drop-down lists: pilots, missions, the two aircraft,
// theatres, hours and the weather, each opened by its button over the
// controls it covers, which are hidden while it is open.
#include <cstdio>

#include "shell/controls/buttons/KVScrollers.h"
#include "shell/controls/lists/KelvaroStringList.h"
#include "shell/flynow/CampFlyNow.h"
#include "shell/flynowscreen/FlyNowParts.h"
#include "shell/strings/ShellStrings.h"
#include "toolbox/iface/TBIButton.h"

namespace shell::fly_now {

namespace {

enum class Entries {
  kPilots,
  kMissions,
  kAircraft,
  kOpposingAircraft,
  kTheatres,
  kHours,
  kWeather
};

struct DropListSpec {
  uint32_t toggle, list;
  int32_t page;
  Entries entries;
};
// Each list's drop-down is the six controls from the one before the list.
constexpr DropListSpec kLists[kDropLists] = {
    {20021, 20023, 0, Entries::kPilots},   {20040, 20042, 1, Entries::kMissions},
    {20060, 20062, 2, Entries::kAircraft}, {20080, 20082, 3, Entries::kOpposingAircraft},
    {20098, 20100, 4, Entries::kTheatres}, {20106, 20108, 4, Entries::kHours},
    {20114, 20116, 4, Entries::kWeather},
};
constexpr uint32_t kUp = 1, kDown = 2, kThumb = 4;  // from the list
constexpr int32_t kShownMissionTypes = 14, kAircraftTypes = 47, kTheatres = 3, kHours = 24;

uint32_t baseOf(const DropListSpec& spec) { return spec.list - 1; }

bool overlaps(const TBIButton& a, const TBIButton& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

void open(int32_t index) {
  const DropListSpec& spec = kLists[index];
  ScreenState& s = State();
  s.covered[index].clear();
  const auto* frame = static_cast<TBIButton*>(TBHotspot::Find(baseOf(spec), 0));
  const Page& page = kPageTable[spec.page];
  for (uint32_t id = page.firstControl; frame && id <= page.lastControl; ++id) {
    if (id == spec.toggle || (id >= baseOf(spec) && id <= baseOf(spec) + 5) || !IsShown(id))
      continue;
    const auto* other = static_cast<TBIButton*>(TBHotspot::Find(id, 0));
    if (other && overlaps(*frame, *other)) {
      s.covered[index].push_back(id);
      HideControl(id);
    }
  }
  s.lists[index].Toggle();
}

void close(int32_t index) {
  ScreenState& s = State();
  if (!s.lists[index].IsOpen()) return;
  s.lists[index].Toggle();
  for (uint32_t id : s.covered[index]) ShowControl(id);
  s.covered[index].clear();
}

void fill(const DropListSpec& spec, flynow::CampFlyNow& campaign) {
  KelvaroStringList* list = KVAsStringList(spec.list);
  if (list == nullptr) return;
  list->Clear();
  char text[128];
  auto add = [&](int32_t written) {
    if (written <= 0) text[0] = '\0';
    list->AddString(text, 0);
  };
  const FlyNowSettings& block = campaign.Settings();
  int32_t selected = -1;
  switch (spec.entries) {
    case Entries::kPilots: {
      roster::PlayerMgr& players = campaign.Players();
      const uint32_t current = players.GetCurrentIndex();
      for (uint32_t i = 0; i < players.Count(); ++i) {
        const roster::PlayerRecord* r = players.Get(i);
        std::snprintf(text, sizeof text, "%s %s", r->firstName, r->lastName);
        list->AddString(text, 0);
      }
      players.SetCurrent(current);  // reading the records moved it
      selected = int32_t(current);
      break;
    }
    case Entries::kMissions:
      for (int32_t t = 0; t < kShownMissionTypes; ++t)
        add(GetMissionTypeName(t, text, sizeof text));
      selected = int32_t(block.missionType);
      break;
    case Entries::kAircraft:
    case Entries::kOpposingAircraft:
      for (int32_t t = 0; t < kAircraftTypes; ++t) add(GetAircraftName(t, text, sizeof text, 1));
      selected =
          spec.entries == Entries::kAircraft ? block.playerAircraftType : block.spawnAircraftType;
      break;
    case Entries::kTheatres:
      for (int32_t t = 0; t < kTheatres; ++t) add(GetTheatreName(t, text, sizeof text));
      selected = block.theatre;
      break;
    case Entries::kHours:
      for (int32_t h = 0; h < kHours; ++h) add(GetHourName(h, text, sizeof text));
      selected = int32_t(block.missionHour);
      break;
    case Entries::kWeather: break;  // shown, not chosen
  }
  list->SetSelection(selected >= 0 && selected < list->count ? selected : kKVNoSelection);
  list->redraw = 1;
}

// The chosen row into the block; false when nothing was chosen.
bool choose(const DropListSpec& spec, flynow::CampFlyNow& campaign) {
  const KelvaroListBox* list = KVAsList(spec.list);
  if (list == nullptr || list->selection < 0 || list->selection >= list->count) return false;
  const auto row = uint32_t(list->selection);
  FlyNowSettings& block = campaign.Settings();
  switch (spec.entries) {
    case Entries::kPilots: campaign.SelectPlayer(row); break;
    case Entries::kMissions: block.missionType = row; break;
    case Entries::kAircraft: block.playerAircraftType = uint8_t(row); break;
    case Entries::kOpposingAircraft: block.spawnAircraftType = uint8_t(row); break;
    case Entries::kTheatres: block.theatre = uint8_t(row); break;
    case Entries::kHours: block.missionHour = row; break;
    case Entries::kWeather: return false;
  }
  return true;
}

}  // namespace

bool InDropList(uint32_t id) {
  for (const DropListSpec& spec : kLists)
    if (id >= baseOf(spec) && id <= baseOf(spec) + 5) return true;
  return false;
}

void InitDropLists() {
  for (int32_t i = 0; i < kDropLists; ++i) {
    State().lists[i] = KVDropList{};
    State().covered[i].clear();
    State().lists[i].Init(baseOf(kLists[i]));
    for (uint32_t id = baseOf(kLists[i]); id <= baseOf(kLists[i]) + 5; ++id) HideControl(id);
  }
}

void CloseDropLists() {
  for (int32_t i = 0; i < kDropLists; ++i) close(i);
}

void FillLists(flynow::CampFlyNow& campaign) {
  for (const DropListSpec& spec : kLists) fill(spec, campaign);
}

bool HandleListEvent(uint32_t id, flynow::CampFlyNow& campaign) {
  for (int32_t i = 0; i < kDropLists; ++i) {
    const DropListSpec& spec = kLists[i];
    if (id == spec.toggle) {
      if (State().lists[i].IsOpen()) {
        close(i);
      } else {
        CloseDropLists();
        open(i);
      }
      return true;
    }
    if (id == spec.list) {
      const bool chosen = choose(spec, campaign);
      close(i);
      if (chosen) {
        if (spec.entries == Entries::kPilots) FillLists(campaign);
        ShowValues(campaign);
      }
      return true;
    }
    if (id == spec.list + kUp || id == spec.list + kDown) {
      id == spec.list + kUp ? KVListScrollUp(spec.list) : KVListScrollDown(spec.list);
      KVThumbSync(spec.list + kThumb);
      return true;
    }
  }
  return false;
}

}  // namespace shell::fly_now
