#include "shell/squads/SquadronGenerator.h"

#include "platform/Ini.h"
#include "platform/TerminationSignal.h"
#include "records/TransData.h"
#include "shell/campaign/AircraftTable.h"
#include "shell/campaign/Landmarks.h"
#include "shell/campaign/TargetList.h"
#include "shell/progress/GenerationProgress.h"
#include "shell/squads/PilotGeneration.h"
#include "toolbox/random/TBRandom.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace squads {

namespace {

constexpr uint32_t kAerodromeType = 0;
constexpr size_t kMaxAerodromes = 200;
constexpr uint32_t kSlots = KVShell::kSquadMemberSlots;

bool HasAircraft(const KVShell::KVSquad& squad) { return squad.aircraftType < kEndOfList; }

// The landmark ids of the side's aerodromes (at most 200).
std::vector<uint32_t> Aerodromes(campaign::TargetList& list, uint32_t side) {
  std::vector<uint32_t> found;
  for (uint32_t i = 0; i < list.Count() && found.size() < kMaxAerodromes; ++i) {
    const campaign::Target& t = *list.EntryAt(i);
    if (t.type == kAerodromeType && t.side == side) found.push_back(t.landmark);
  }
  return found;
}

std::unique_ptr<campaign::TargetList> TheatreTargets(TransData& data,
                                                     campaign::LandmarkTable& landmarks) {
  auto list = std::make_unique<campaign::TargetList>();
  list->BuildFromLandmarks(landmarks, data.theatre, nullptr);
  return list;
}

}  // namespace

SquadronGenerator::SquadronGenerator(TransData& data, uint32_t service, std::string iniPath,
                                     const campaign::AircraftTable& aircraft,
                                     campaign::LandmarkTable& landmarks,
                                     progress::GenerationProgress* progress)
    : data_(data),
      service_(service),
      ini_(std::move(iniPath)),
      aircraft_(aircraft),
      landmarks_(landmarks),
      progress_(progress) {}

SquadronGenerator::~SquadronGenerator() {
  while (squads_.NumSquads() > 0) squads_.RemoveSquad(squads_.GetSquad(0));
  while (pilots_.NumPilots() > 0) pilots_.RemovePilot(pilots_.GetPilot(0));
}

void SquadronGenerator::Caption(const char* format, uint32_t range) {
  if (!progress_) return;
  char text[128];
  snprintf(text, sizeof text, format, ServiceName(service_));
  progressHandle_ = progress_->SetCaption(text, range);
}

bool SquadronGenerator::Step(uint32_t value) {
  if (progress_) progress_->Step(progressHandle_, value);
  stopped_ = stopped_ || plat::terminationRequested();
  return !stopped_;
}

bool SquadronGenerator::Generate(uint32_t period) {
  PeriodPreset preset = Preset(period);
  period_ = period;
  pilotCount_ = preset.pilots;
  fighterSquadrons_ = service_ <= American ? preset.fighterSquadrons[service_] : 0;
  bomberSquadrons_ = service_ <= American ? preset.bomberSquadrons[service_] : 0;
  GeneratePilots();
  if (stopped_) return false;
  Caption("Generating squadrons for %s service.", fighterSquadrons_ + bomberSquadrons_);
  CreateSquads();
  if (stopped_) return false;
  AssignAircraft();
  if (stopped_) return false;
  FillSquads();
  if (stopped_) return false;
  Activate();
  return Place();
}

void SquadronGenerator::GeneratePilots() {
  Caption("Generating Pilots for %s service.", (service_ + 1) * pilotCount_);
  int points = SpecialityPoints(ini_.c_str());
  for (uint32_t i = 0; i < pilotCount_; ++i) {
    KVShell::Pilot* pilot = data_.pilots.NewPilot("");
    if (!pilot) return;
    GeneratePilotWithPoints(*pilot, service_, points);
    uint32_t index = data_.pilots.AddPilot(pilot);
    if (index == KVShell::PilotManager::kNoPilotIndex) {
      data_.pilots.DeletePilot(pilot);
      return;
    }
    pilot->listIndex = index;
    pilots_.AddPilot(pilot);
    if (!Step(index)) return;
  }
}

void SquadronGenerator::CreateSquads() {
  for (uint32_t i = 0; i < fighterSquadrons_ + bomberSquadrons_; ++i) {
    KVShell::KVSquad* squad = data_.squadrons.NewSquad();
    if (!squad) return;
    squad->side = service_;
    squad->status = KVShell::SquadronReserve;
    squad->squadronType =
        i < fighterSquadrons_ ? KVShell::FighterSquadron : KVShell::BomberSquadron;
    uint32_t id = data_.squadrons.AddSquad(squad);
    if (id == KVShell::SquadManager::kNoSquadIndex || data_.squadrons.GetSquad(id) != squad) {
      data_.squadrons.DeleteSquad(squad);
      return;
    }
    squad->id = int32_t(id);
    squads_.AddSquad(squad);
    if (!Step(id)) return;
  }
}

int SquadronGenerator::Limit(AircraftKind kind) const {
  LimitKey where = LimitOf(service_, kind);
  if (!where.section) return 0;
  char section[65];
  snprintf(section, sizeof section, where.section, int(period_ + 1));
  return plat::readIniInt(ini_, section, where.key, 0);
}

uint32_t SquadronGenerator::Draw(AircraftKind kind) const {
  return AircraftForDraw(AircraftList(service_, period_, kind), TBRandom::Next() % 100);
}

void SquadronGenerator::AssignAircraft() {
  bool german = service_ == German;
  AircraftKind kinds[] = {Fighters, Bombers, Destroyers, DiveBombers};
  int limits[4] = {}, given[4] = {};
  for (AircraftKind kind : kinds) limits[kind] = german || kind < Destroyers ? Limit(kind) : 0;
  // A pick of the kind when its count is below its limit.
  auto tryKind = [&](KVShell::KVSquad& squad, AircraftKind kind) {
    if (given[kind] >= limits[kind]) return false;
    squad.aircraftType = Draw(kind);
    ++given[kind];
    return true;
  };
  for (uint32_t i = 0; i < squads_.NumSquads(); ++i) {
    KVShell::KVSquad& squad = *squads_.GetSquad(i);
    if (!Step(i)) return;
    if (squad.status != KVShell::SquadronReserve || HasAircraft(squad)) continue;
    bool fighter = squad.squadronType == KVShell::FighterSquadron ||
                   squad.squadronType == KVShell::ThirdSquadron;
    if (!german) {
      tryKind(squad, squad.squadronType == KVShell::BomberSquadron ? Bombers : Fighters);
      continue;
    }
    bool found = fighter && (tryKind(squad, Destroyers) || tryKind(squad, Fighters));
    if (!found && (squad.squadronType == KVShell::ThirdSquadron ||
                   squad.squadronType == KVShell::BomberSquadron))
      tryKind(squad, DiveBombers) || tryKind(squad, Bombers);
  }
}

void SquadronGenerator::FillSquads() {
  pilots_.SortByFighterSkills();
  Caption("Filling fighter squadrons for %s service.", fighterSquadrons_ * kSlots);
  uint32_t step = 0;
  for (uint32_t slot = 0; slot < kSlots && pilots_.NumPilots() > 0; ++slot) {
    for (uint32_t i = 0; i < squads_.NumSquads() && pilots_.NumPilots() > 0; ++i) {
      KVShell::KVSquad& squad = *squads_.GetSquad(i);
      if (squad.squadronType != KVShell::FighterSquadron) continue;
      KVShell::Pilot* pilot = pilots_.GetPilot(0);
      squad.members[squad.memberCount++] = pilot->listIndex;
      pilot->aircraftType = squad.aircraftType;
      pilot->assigned = 1;
      DrawRank(*pilot, slot);
      pilots_.RemovePilot(pilot);
      if (!Step(++step)) return;
    }
  }
  pilots_.SortByBombingSkills();
  Caption("Filling bomber squadrons for %s service.", bomberSquadrons_ * kSlots);
  step = 0;
  for (uint32_t slot = 0; slot < kSlots && pilots_.NumPilots() > 0; ++slot) {
    for (uint32_t i = 0; i < squads_.NumSquads() && pilots_.NumPilots() > 0; ++i) {
      KVShell::KVSquad& squad = *squads_.GetSquad(i);
      if (squad.squadronType != KVShell::BomberSquadron) continue;
      KVShell::Pilot* pilot = pilots_.GetPilot(0);
      squad.members[squad.memberCount++] = pilot->listIndex;
      pilot->squadron = uint32_t(squad.id);
      pilot->assigned = 1;
      pilots_.RemovePilot(pilot);
      if (!Step(++step)) return;
    }
  }
}

void SquadronGenerator::Activate() {
  int fighterLimit = Limit(Fighters), bomberLimit = Limit(Bombers);
  if (service_ == German) {
    fighterLimit += Limit(Destroyers);
    bomberLimit += Limit(DiveBombers);
  }
  int fighters = 0, bombers = 0;
  auto multiRole = [&](const KVShell::KVSquad& squad) {
    const campaign::AircraftEntry* entry = aircraft_.Get(squad.aircraftType);
    return entry && entry->role() == campaign::MultiRole;
  };
  for (uint32_t i = 0; i < squads_.NumSquads(); ++i) {
    KVShell::KVSquad& squad = *squads_.GetSquad(i);
    if (squad.status != KVShell::SquadronReserve || !HasAircraft(squad)) continue;
    switch (squad.squadronType) {
      case KVShell::FighterSquadron:
        if (fighters < fighterLimit) {
          squad.status = KVShell::SquadronActive;
          ++fighters;
        }
        break;
      case KVShell::BomberSquadron:
        if (bombers < bomberLimit) {
          squad.status = KVShell::SquadronActive;
          ++bombers;
        }
        break;
      case KVShell::ThirdSquadron:
        if (fighters < fighterLimit) {
          squad.status = KVShell::SquadronActive;
          ++fighters;
        } else if (bombers < bomberLimit) {
          squad.status = KVShell::SquadronActive;
          ++bombers;
        }
        break;
      default: break;
    }
    if (multiRole(squad)) squad.squadronType = KVShell::ThirdSquadron;
  }
}

bool SquadronGenerator::Place() {
  std::vector<uint32_t> aerodromes = Aerodromes(*TheatreTargets(data_, landmarks_), service_);
  if (aerodromes.empty()) return false;
  for (uint32_t i = 0; i < squads_.NumSquads(); ++i)
    squads_.GetSquad(i)->homeLandmark = int32_t(aerodromes[TBRandom::Next() % aerodromes.size()]);
  return true;
}

bool PlaceSquadrons(TransData& data, campaign::LandmarkTable& landmarks) {
  std::unique_ptr<campaign::TargetList> list = TheatreTargets(data, landmarks);
  std::vector<uint32_t> aerodromes[kServices];
  for (uint32_t side = 0; side < kServices; ++side) aerodromes[side] = Aerodromes(*list, side);
  bool all = true;
  for (uint32_t i = 0; i < data.squadrons.NumSquads(); ++i) {
    KVShell::KVSquad* squad = data.squadrons.GetSquad(i);
    const std::vector<uint32_t>* fields =
        squad->side < kServices ? &aerodromes[squad->side] : nullptr;
    if (!fields || fields->empty()) {
      squad->homeLandmark = -1;
      all = false;
      continue;
    }
    squad->homeLandmark = int32_t((*fields)[TBRandom::Next() % fields->size()]);
  }
  return all;
}

}  // namespace squads
