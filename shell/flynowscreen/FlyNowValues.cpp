// The Fly Now block on the screen: its numbers in fields with arrows, all
// held to their ranges by one clamp, its flags in toggles, and the summary
// texts of the choices.
#include <cstdio>
#include <cstdlib>

#include "shell/controls/buttons/KVRollovers.h"
#include "shell/flynow/CampFlyNow.h"
#include "shell/flynowscreen/FlyNowParts.h"
#include "shell/flynowscreen/PilotSummary.h"
#include "shell/strings/ShellStrings.h"
#include "shell/text/KVTextControl.h"

namespace shell::fly_now {

namespace {

constexpr int32_t kDogfightTextId = 16;

enum class Value { kAltitude, kSpawnMinutes, kFlightSize, kSpawnSize, kOppositionSetting };

// One number of the block with its text field and two arrow buttons. The step is what an arrow
// adds or takes away; low and high are both allowed values.
struct NumberField {
  uint32_t field, down, up;
  int32_t step, low, high;
  Value value;
};
// The upper limits must fit the block's members, because set() narrows without checking: all but
// the altitude are stored in a uint8_t, and no low limit may be negative.
constexpr NumberField kFields[] = {
    {20051, 20049, 20050, 500, 0, 20000, Value::kAltitude},
    {20056, 20054, 20055, 1, 1, 15, Value::kSpawnMinutes},
    {20069, 20067, 20068, 1, 1, 10, Value::kFlightSize},
    {20089, 20087, 20088, 1, 0, 10, Value::kSpawnSize},
    {20092, 20090, 20091, 1, 0, 5, Value::kOppositionSetting},
};

// Ties a toggle control to the campaign flag it shows and sets; toggle 20072, for example, stands
// for flag 0x20.
struct FlagToggle {
  uint32_t toggle, flag;
};
constexpr FlagToggle kFlagToggles[] = {
    {kTimedSpawns, FlyNowTimedSpawns},
    {20057, FlyNowLimitAircraft},
    {20070, 0x8},
    {20071, 0x10},
    {20072, 0x20},
    {20073, 0x40},
    {20074, 0x80},
    {20075, 0x100},
    {20076, 0x200},
    {20093, 0x400},
    {20094, 0x800},
};

// The values follow the member order of PilotSummaryIds. All are plain uint32_t, so two swapped
// entries would still compile and put texts in the wrong controls.
constexpr PilotSummaryIds kSummaryIds = {
    kPilotPageName, kPhoto, kFirstFigure, kSecondFigure, kRatio, kPilotAircraft, kPilotCallSign};

// Widens each member to int64_t, so one path can show and step them all and a step below zero
// stays negative until it is clamped.
int64_t get(const FlyNowSettings& b, Value v) {
  switch (v) {
    case Value::kAltitude: return b.dogfightAltitudeFeet;
    case Value::kSpawnMinutes: return b.spawnMinutes;
    case Value::kFlightSize: return b.pilotsPerFlight;
    case Value::kSpawnSize: return b.spawnedPilotsPerFlight;
    case Value::kOppositionSetting: return b.oppositionPageValue;
  }
  return 0;
}

// Expects a number already held to its field's range; a 300 cast to uint8_t would be stored as 44.
void set(FlyNowSettings& b, Value v, int64_t n) {
  switch (v) {
    case Value::kAltitude: b.dogfightAltitudeFeet = uint32_t(n); break;
    case Value::kSpawnMinutes: b.spawnMinutes = uint8_t(n); break;
    case Value::kFlightSize: b.pilotsPerFlight = uint8_t(n); break;
    case Value::kSpawnSize: b.spawnedPilotsPerFlight = uint8_t(n); break;
    case Value::kOppositionSetting: b.oppositionPageValue = uint8_t(n); break;
  }
}

void writeNumber(uint32_t id, int64_t n) {
  // The longest int64_t takes 20 characters with its sign, so 24 leaves room for the terminator.
  char text[24];
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(n));
  KVTextSetText(id, text);
}

// The field's text as typed, held to the range, into the block and back.
void takeTyped(const NumberField& f, FlyNowSettings& block) {
  const char* text = KVTextGetText(f.field);
  // Text that does not start with a number reads as 0 and then meets the range: in the spawn
  // minutes field it becomes 1. A missing text counts as the low limit.
  int64_t n = text != nullptr ? std::strtoll(text, nullptr, 10) : f.low;
  if (n < f.low) n = f.low;
  if (n > f.high) n = f.high;
  set(block, f.value, n);
  // Writing the number back replaces what was typed with what was stored, so 25000 in the altitude
  // field turns into 20000.
  writeNumber(f.field, n);
}

}  // namespace

void ShowSummary(flynow::CampFlyNow& campaign) {
  const FlyNowSettings& b = campaign.Settings();
  // The longest line joins three names of at most 95 characters with two separators of two, 289 in
  // all, which fits in text.
  char text[320], a[96] = {}, c[96] = {}, d[96] = {};
  if (const roster::PlayerRecord* r = campaign.CurrentPlayer()) {
    std::snprintf(text, sizeof text, "%s %s", r->firstName, r->lastName);
    KVTextSetText(kPilotName, text);
    ShowPilotSummary(*r, kSummaryIds);
  }
  // A dogfight has no mission type to name, so a fixed shell text takes its place.
  if (campaign.TestFlag(FlyNowDogfight)) {
    GetShellString(kDogfightTextId, a, sizeof a);
  } else {
    GetMissionTypeName(int32_t(b.missionType), a, sizeof a);
  }
  KVTextSetText(kMissionName, a);
  KVTextSetText(kPageMissionName, a);

  // The buffer still holds the mission's name; clearing it keeps that from showing as an aircraft
  // if the lookup writes nothing. The same is done before each later reuse.
  a[0] = '\0';
  GetAircraftName(b.playerAircraftType, a, sizeof a, b.pilotsPerFlight);
  std::snprintf(text, sizeof text, "%d %s", int(b.pilotsPerFlight), a);
  KVTextSetText(kPlayerFlight, text);
  a[0] = '\0';
  GetAircraftName(b.spawnAircraftType, a, sizeof a, b.spawnedPilotsPerFlight);
  std::snprintf(text, sizeof text, "%d %s", int(b.spawnedPilotsPerFlight), a);
  KVTextSetText(kOpposition, text);

  a[0] = '\0';
  GetTheatreName(b.theatre, a, sizeof a);
  GetHourName(int32_t(b.missionHour), c, sizeof c);
  GetWeatherName(0, d, sizeof d);
  std::snprintf(text, sizeof text, "%s, %s, %s", a, c, d);
  KVTextSetText(kConditions, text);
  KVTextSetText(kTheatreName, a);
  KVTextSetText(kHourName, c);
  KVTextSetText(kWeatherName, d);

  a[0] = c[0] = '\0';
  // Here the count passed is 1, unlike the flight lines above, because these two controls name the
  // aircraft without a number in front.
  GetAircraftName(b.playerAircraftType, a, sizeof a, 1);
  KVTextSetText(kAircraftName, a);
  GetAircraftName(b.spawnAircraftType, c, sizeof c, 1);
  KVTextSetText(kOpposingName, c);
}

void ShowValues(flynow::CampFlyNow& campaign) {
  const FlyNowSettings& b = campaign.Settings();
  for (const NumberField& f : kFields) writeNumber(f.field, get(b, f.value));
  for (const FlagToggle& t : kFlagToggles) KVToggleSet(t.toggle, campaign.TestFlag(t.flag));
  const bool dogfight = campaign.TestFlag(FlyNowDogfight);
  KVToggleSet(kDogfight, dogfight);
  KVToggleSet(kMissions, !dogfight);
  // Takes effect only while page 1 is open; otherwise ShowPageControls makes the same choice from
  // the flag when that page arrives.
  ShowMissionControls(dogfight);
  ShowSummary(campaign);
}

bool HandleValueEvent(uint32_t id, flynow::CampFlyNow& campaign) {
  FlyNowSettings& block = campaign.Settings();
  for (const NumberField& f : kFields) {
    if (id != f.field && id != f.down && id != f.up) continue;
    // The arrows write their value as if it were typed, so it meets the same clamp.
    if (id != f.field) {
      const char* text = KVTextGetText(f.field);
      // An arrow starts from the number on the screen rather than the block's, so digits typed but
      // not yet taken count. With 19800 shown, up writes 20300 and the clamp makes it 20000.
      const int64_t shown = text != nullptr ? std::strtoll(text, nullptr, 10) : get(block, f.value);
      writeNumber(f.field, shown + (id == f.up ? f.step : -f.step));
    }
    takeTyped(f, block);
    ShowSummary(campaign);
    return true;
  }
  for (const FlagToggle& t : kFlagToggles) {
    if (id != t.toggle) continue;
    // The flag must be set before ShowSpawnControls runs, since that reads the timed spawns flag
    // from the campaign to decide between showing and hiding.
    campaign.SetFlag(t.flag, KVToggleGet(id) != 0);
    if (id == kTimedSpawns) ShowSpawnControls();
    return true;
  }
  if (id == kMissions || id == kDogfight) {
    // The two toggles act as a pair and follow the id pressed, not their own state, so pressing
    // the one already on leaves it on.
    const bool dogfight = id == kDogfight;
    KVToggleSet(kMissions, !dogfight);
    KVToggleSet(kDogfight, dogfight);
    // Set before the controls change, because ShowSpawnControls, reached through
    // ShowMissionControls, tests this flag and returns if it is off.
    campaign.SetFlag(FlyNowDogfight, dogfight);
    ShowMissionControls(dogfight);
    ShowSummary(campaign);
    return true;
  }
  return false;
}

}  // namespace shell::fly_now
