#include "shell/roster/PlayerRecord.h"

#include "records/FlyNowSettings.h"

#include <cstring>
#include <string>
#include <string_view>

namespace roster {

namespace {

constexpr uint8_t kNewPilotsPerFlight = 1;
constexpr uint8_t kNewSpawnedPilots = 1;
constexpr uint8_t kNewSpawnMinutes = 1;
constexpr uint32_t kNewMissionHour = 10;
constexpr uint8_t kNewPlayerType = 17;
constexpr uint8_t kNewOpposingType = 27;
constexpr uint32_t kNewDogfightFeet = 5000;
constexpr const char kDefaultPhrase[] = "Got 'em";

template <size_t N>
void terminate(char (&field)[N]) {
  field[N - 1] = '\0';
}

}  // namespace

void CopyField(char* field, size_t size, const char* text) {
  if (size == 0) return;
  size_t n = text ? strnlen(text, size - 1) : 0;
  if (n) memcpy(field, text, n);
  memset(field + n, 0, size - n);
}

void PlayerRecord::terminateStrings() {
  terminate(firstName);
  terminate(lastName);
  terminate(fileName);
  terminate(callSign);
  terminate(photoFile);
  terminate(phrase);
  terminate(soundFile);
  terminate(freeText);
  terminate(noseArtFile);
  terminate(reservedText);
}

FlyNowSettings NewFlyNowSettings() {
  FlyNowSettings settings{};
  settings.pilotsPerFlight = kNewPilotsPerFlight;
  settings.spawnedPilotsPerFlight = kNewSpawnedPilots;
  settings.spawnMinutes = kNewSpawnMinutes;
  settings.missionHour = kNewMissionHour;
  settings.playerAircraftType = kNewPlayerType;
  settings.spawnAircraftType = kNewOpposingType;
  settings.dogfightAltitudeFeet = kNewDogfightFeet;
  settings.flags = FlyNowDogfight | FlyNowLimitAircraft;
  return settings;
}

std::string HoldFlyNowToRanges(FlyNowSettings& settings) {
  const FlyNowSettings defaults = NewFlyNowSettings();
  std::string replaced;
  auto hold = [&](auto& field, int64_t low, int64_t high, auto fallback, const char* name) {
    if (int64_t(field) >= low && int64_t(field) <= high) return;
    field = fallback;
    replaced += (replaced.empty() ? "" : ", ") + std::string(name);
  };
  // The ranges of the screen's fields, lists and toggles; aircraft type 47
  // is the random choice.
  hold(settings.pilotsPerFlight, 1, 10, defaults.pilotsPerFlight, "flight size");
  hold(settings.spawnedPilotsPerFlight, 0, 10, defaults.spawnedPilotsPerFlight,
       "spawned flight size");
  hold(settings.oppositionPageValue, 0, 5, defaults.oppositionPageValue, "opposition");
  hold(settings.spawnMinutes, 1, 15, defaults.spawnMinutes, "spawn minutes");
  hold(settings.missionHour, 0, 23, defaults.missionHour, "hour");
  hold(settings.theatre, 0, 2, defaults.theatre, "theatre");
  hold(settings.playerAircraftType, 0, 47, defaults.playerAircraftType, "aircraft");
  hold(settings.spawnAircraftType, 0, 47, defaults.spawnAircraftType, "opposing aircraft");
  hold(settings.missionType, 0, 15, defaults.missionType, "mission type");
  hold(settings.dogfightAltitudeFeet, 0, 20000, defaults.dogfightAltitudeFeet, "altitude");
  hold(settings.flags, 0, FlyNowEveryFlag, defaults.flags, "toggles");
  return replaced;
}

void InitPlayerRecord(PlayerRecord& record, const char* firstName, const char* lastName,
                      const char* callSign, uint32_t uniqueId) {
  memset(&record, 0, sizeof record);
  CopyField(record.firstName, sizeof record.firstName, firstName);
  CopyField(record.lastName, sizeof record.lastName, lastName);
  CopyField(record.callSign, sizeof record.callSign, callSign);
  std::string_view sign(record.callSign);
  std::string name(sign);
  name += ".pyr";
  CopyField(record.fileName, sizeof record.fileName, name.c_str());
  CopyField(record.phrase, sizeof record.phrase, kDefaultPhrase);
  record.photo = kNoPhoto;
  record.paintShown = kNoPaintShown;
  record.flags = PhraseOn;
  NewFlyNowSettings().encode(record.flyNow);
  record.uniqueId = uniqueId;
}

}  // namespace roster
