#include "shell/multiplayer/CampMultiplayer.h"

#include "net/targets/MPTargetMgr.h"
#include "records/GameMode.h"
#include "records/TransData.h"
#include "services/prefs/GamePreferences.h"
#include "shell/campaign/Landmarks.h"
#include "shell/campaign/Mission.h"
#include "shell/campaign/TargetList.h"

namespace KVShell {

namespace {

constexpr uint32_t kCampaignTheatre = 2;
constexpr uint32_t kHighestTheatre = 4;

// The landmarks the game's server lets its players start from.
class ServerTargets : public campaign::MultiplayerTargets {
 public:
  explicit ServerTargets(const MPTargetMgr* manager) : manager_(manager) {}
  // The manager's type information stays in the program: the call is not
  // checked against it.
  __attribute__((no_sanitize("vptr"))) bool isLandmarkValid(uint32_t landmark) const override {
    return manager_ && landmark <= 0x7FFFFFFF && manager_->isLandmarkValid(int(landmark)) != 0;
  }

 private:
  const MPTargetMgr* manager_;
};

}  // namespace

CampMultiplayer::CampMultiplayer(TransData& data) : Campaign(data) {}

CampMultiplayer::~CampMultiplayer() {
  for (PilotManager& team : teams_) team.Reset();
}

bool CampMultiplayer::Init() {
  data_.gameMode = records::kNetworkGameMode;
  data_.theatre = kCampaignTheatre;
  Campaign::Init();
  initialised_ = true;

  OpenStoredPlayer(prefs::multiplayerPlayer());
  selected_ = players_.GetCurrentIndex();

  for (PilotManager& team : teams_) team.Reset();
  for (uint32_t i = 0; i < data_.pilots.NumPilots(); ++i) FileIntoTeam(data_.pilots.GetPilot(i));
  PlayerPilot();
  return true;
}

void CampMultiplayer::Shutdown() {
  for (PilotManager& team : teams_) team.Reset();
  Campaign::Shutdown();
}

Pilot* CampMultiplayer::PlayerPilot() {
  if (Pilot* player = data_.pilots.GetPlayerPilot()) return player;
  const char* sign = current_ ? current_->callSign : kNewPlayerFirstName;
  Pilot* player = data_.pilots.NewPilot(sign);
  if (!player) return nullptr;
  player->player = 1;
  player->side = 0;
  player->aircraftType = current_ ? current_->paintShown : kNoAircraftType;
  player->guid = current_ ? current_->uniqueId : 0;
  if (data_.pilots.AddPilot(player) == PilotManager::kNoPilotIndex) {
    data_.pilots.DeletePilot(player);
    return nullptr;
  }
  FileIntoTeam(player);
  return player;
}

roster::PlayerRecord* CampMultiplayer::SelectPlayer(uint32_t index) {
  if (index >= players_.Count()) return nullptr;
  selected_ = index;
  current_ = players_.Get(index);
  if (!current_) return nullptr;
  if (Pilot* player = PlayerPilot()) player->setName(current_->callSign);
  return current_;
}

bool CampMultiplayer::BuildMission() {
  if (selected_ < players_.Count()) current_ = players_.Get(selected_);
  Pilot* player = data_.pilots.GetPlayerPilot();
  if (!player || !targets_) return false;
  campaign::Mission mission(data_, *targets_);
  const ServerTargets allowed(data_.targetManager);
  return mission.CreateMultiplayerFlight(player->aircraftType, player->side, &allowed);
}

Pilot* CampMultiplayer::AddPilot(const char* name, uint32_t guid, uint32_t id,
                                 uint32_t aircraftType, uint32_t side, uint32_t squadron,
                                 float adjustedKills) {
  if (guid != 0) {
    if (Pilot* known = data_.pilots.FindPilotByGuid(guid)) return known;
  }
  Pilot* pilot = data_.pilots.NewPilot(name);
  if (!pilot) return nullptr;
  pilot->guid = guid;
  pilot->id = id;
  pilot->aircraftType = aircraftType;
  pilot->side = side;
  pilot->squadron = squadron;
  pilot->adjustedKills = adjustedKills;
  const uint32_t index = data_.pilots.AddPilot(pilot);
  if (index == PilotManager::kNoPilotIndex) {
    data_.pilots.DeletePilot(pilot);
    return nullptr;
  }
  pilot->listIndex = index;
  FileIntoTeam(pilot);
  return pilot;
}

void CampMultiplayer::RemovePilot(Pilot* pilot) {
  if (!pilot) return;
  data_.pilots.RemovePilot(pilot);
  LeaveTeams(pilot);
  data_.pilots.DeletePilot(pilot);
}

void CampMultiplayer::RemoveAllButFirst() {
  while (data_.pilots.NumPilots() > 1) {
    const uint32_t before = data_.pilots.NumPilots();
    RemovePilot(data_.pilots.GetPilot(1));
    if (data_.pilots.NumPilots() == before) return;  // nothing more can go
  }
}

void CampMultiplayer::MovePilot(Pilot* pilot, uint32_t team) {
  if (!pilot || team >= uint32_t(kTeamCount)) return;
  LeaveTeams(pilot);
  pilot->side = team;
  FileIntoTeam(pilot);
}

void CampMultiplayer::UseTheatre(uint32_t theatre) {
  if (theatre > kHighestTheatre || theatre == data_.theatre) return;
  data_.theatre = theatre;
  if (targets_) targets_->BuildFromLandmarks(campaign::landmarkTable(), theatre, nullptr);
}

void CampMultiplayer::FileIntoTeam(Pilot* pilot) {
  // A side from the network outside the four teams joins no team list.
  if (pilot && pilot->side < uint32_t(kTeamCount) && !teams_[pilot->side].Contains(pilot))
    teams_[pilot->side].AddPilot(pilot);
}

void CampMultiplayer::LeaveTeams(Pilot* pilot) {
  for (PilotManager& team : teams_)
    while (team.Contains(pilot)) team.RemovePilot(pilot);
}

}  // namespace KVShell
