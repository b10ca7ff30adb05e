#include "shell/flynow/Campaign.h"

#include "net/game/GameData.h"
#include "platform/Path.h"
#include "records/GameMode.h"
#include "records/TransData.h"
#include "shell/campaign/AircraftTable.h"
#include "shell/campaign/Landmarks.h"
#include "shell/campaign/TargetList.h"
#include "shell/progress/GenerationProgress.h"
#include "shell/squads/PilotGeneration.h"
#include "shell/squads/SquadronGenerator.h"

#include <cstdio>
#include <memory>

namespace flynow {

namespace {

constexpr uint32_t kCampaignTheatre = 2;
constexpr int kStartHour = 12;
constexpr int kStartMonth = 6, kStartDay = 1, kStartYear = 1940;

}  // namespace

void TargetStateName(uint32_t theatre, char (&name)[16]) {
  if (theatre == kCampaignTheatre) {
    snprintf(name, sizeof name, "FLYNOW.LMK");
  } else {
    snprintf(name, sizeof name, "FLYNOW%u.LMK", theatre % 10);
  }
}

Campaign::Campaign(TransData& data) : data_(data) {}

Campaign::~Campaign() {
  players_.Clear();
  players_.SetMaster(false);
}

void Campaign::OpenStoredPlayer(uint32_t storedIndex) {
  if (players_.Count() > 0) {
    if (storedIndex < players_.Count()) players_.SetCurrent(storedIndex);
    current_ = players_.Get(players_.GetCurrentIndex());
    return;
  }
  current_ = players_.NewPlayer(kNewPlayerFirstName, kNewPlayerLastName);
  if (current_) {
    players_.AddPlayer(current_);
    players_.Get(players_.Count() - 1);
    players_.SavePlayer(current_);
  }
}

bool Campaign::Init() {
  players_.SetMaster(true);
  players_.LoadAll();
  targets_ = &campaign::targetList();
  char states[16];
  TargetStateName(data_.theatre, states);
  targets_->BuildFromLandmarks(campaign::landmarkTable(), data_.theatre,
                               data_.gameMode == records::kFlyNowGameMode ? states : nullptr);
  data_.pilots.SetMasterList(true);
  data_.squadrons.SetMaster(true);
  data_.flights.SetMasterList(true);
  data_.flights.GetFlight(0);
  campaign::aircraftTable().Load();
  if (data_.gameData) data_.gameData->init();
  data_.missionTime.set(kStartHour, 0, 0, 0);
  data_.missionDate.set(kStartMonth, kStartDay, kStartYear);
  data_.ResetWaypoints();
  data_.flights.Reset();
  return true;
}

bool Campaign::Generate() {
  progress::GenerationProgress& popup = progress::loadMissProgress();
  popup.Show();
  std::string ini = plat::currentFolder() + "/" + squads::kPilotIni;
  std::unique_ptr<squads::SquadronGenerator> services[squads::kServices];
  for (uint32_t s = 0; s < squads::kServices; ++s)
    services[s] = std::make_unique<squads::SquadronGenerator>(
        data_, s, ini, campaign::aircraftTable(), campaign::landmarkTable(), &popup);
  bool result = false;
  for (auto& service : services) {
    result = service->Generate(period);
    if (service->Stopped()) {
      result = false;  // the program ends: a part of a campaign is not saved
      break;
    }
  }
  popup.Close();
  for (uint32_t s = squads::kServices; s-- > 0;) services[s].reset();
  return result;
}

roster::PlayerRecord* Campaign::SelectPlayer(uint32_t index) {
  roster::PlayerRecord* record = players_.Get(index);
  if (record) current_ = record;
  return record;
}

void Campaign::Shutdown() {
  initialised_ = false;
  players_.Clear();
  players_.SetMaster(false);
  data_.pilots.Reset();
  data_.squadrons.Reset();
  if (targets_) targets_->Clear();
  targets_ = nullptr;
  data_.flights.Reset();
  data_.ResetWaypoints();
  current_ = nullptr;
}

bool Campaign::Save(plat::File& file) {
  return data_.pilots.SavePilots(file) && data_.squadrons.SaveSquads(file);
}

bool Campaign::Load(plat::File& file) {
  return data_.pilots.LoadPilots(file) && data_.squadrons.LoadSquads(file);
}

}  // namespace flynow
