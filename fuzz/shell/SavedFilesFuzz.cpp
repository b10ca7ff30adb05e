// The files a game folder keeps for its player, as any bytes: the
// preferences, a player file with its Fly Now choices, and the Fly Now
// campaign file. The first byte picks the file; the program's own reader
// takes it in a scratch game folder, and what it kept must be in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/FuzzFiles.h"
#include "records/FlyNowSettings.h"
#include "records/TransData.h"
#include "services/prefs/Preferences.h"
#include "shell/flynow/CampFlyNow.h"
#include "shell/roster/PlayerMgr.h"

namespace {

void writeInto(const char* name, const uint8_t* data, size_t size) {
  const std::filesystem::path path = std::filesystem::path(fuzzScratchFolder()) / name;
  std::filesystem::create_directories(path.parent_path());
  fuzzWriteFile(path.string(), data, size);
}

void readPreferences() {
  loadPreferences();
  // A kept value out of range would be written back and read by the flight.
  if (getPreferenceUInt32(PREF_FIELD_OF_VIEW) < 50 || getPreferenceUInt32(PREF_SOUND_LEVEL) > 100)
    std::abort();
  resetPreferences();
}

void readPlayer() {
  roster::PlayerMgr players;
  players.SetMaster(true);
  if (players.LoadPlayer("Fuzz.pyr")) {
    roster::PlayerRecord* record = players.Get(0);
    FlyNowSettings settings;
    settings.decode(record->flyNow);
    roster::HoldFlyNowToRanges(settings);
    // Once held, every field is in range.
    if (!roster::HoldFlyNowToRanges(settings).empty()) std::abort();
    players.DiscardPlayer(record);
  }
}

void readCampaign() {
  static TransData data;
  static flynow::CampFlyNow campaign(data);
  campaign.ReadFile();
  data.pilots.Reset();
  data.squadrons.Reset();
  // A damaged file is kept aside; the next one must find the name free.
  std::error_code ignored;
  std::filesystem::remove(
      std::filesystem::path(fuzzScratchFolder()) / "Campaign/Flynow.cmp.damaged", ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The readers take their files from the current folder; libFuzzer reads its
  // corpus relative to the folder it was started in.
  static const std::filesystem::path started = std::filesystem::current_path();
  std::filesystem::current_path(fuzzScratchFolder());
  switch (data[0] % 3) {
    case 0:
      writeInto("data/multi/mpprefs.dat", data + 1, size - 1);
      readPreferences();
      break;
    case 1:
      writeInto("Players/Fuzz.pyr", data + 1, size - 1);
      readPlayer();
      break;
    default:
      writeInto("Campaign/Flynow.cmp", data + 1, size - 1);
      readCampaign();
      break;
  }
  std::filesystem::current_path(started);
  return 0;
}
