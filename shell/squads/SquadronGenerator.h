#pragma once
// One air service's part of a new campaign: its pilots and squadrons made in
// the transfer block's lists, aircraft given by the service's odds within
// the limits of "Pilot.ini", squadrons filled with the best pilots first,
// the ones within the limits made active, and all based on aerodromes of
// the service's side in the block's theatre.

#include "records/PilotManager.h"
#include "records/SquadManager.h"
#include "shell/squads/ServiceTables.h"

#include <cstdint>
#include <string>
#include <vector>

struct TransData;

namespace campaign {
class AircraftTable;
class LandmarkTable;
}  // namespace campaign

namespace progress {
class GenerationProgress;
}

namespace squads {

class SquadronGenerator {
 public:
  // The aircraft table gives the roles; the landmarks the aerodromes.
  SquadronGenerator(TransData& data, uint32_t service, std::string iniPath,
                    const campaign::AircraftTable& aircraft, campaign::LandmarkTable& landmarks,
                    progress::GenerationProgress* progress);
  ~SquadronGenerator();  // forgets its lists' entries, deleting nothing
  SquadronGenerator(const SquadronGenerator&) = delete;
  SquadronGenerator& operator=(const SquadronGenerator&) = delete;

  // Every step in order; the result is Place's, false when it stopped.
  bool Generate(uint32_t period);
  // True once a step found the program asked to end (a termination signal):
  // the generation stops there, and what it made is not to be saved.
  bool Stopped() const { return stopped_; }

  void GeneratePilots();
  void CreateSquads();
  void AssignAircraft();
  void FillSquads();
  void Activate();
  // False when the theatre has no aerodrome of the side: the squadrons
  // then keep no home.
  bool Place();

  KVShell::SquadManager& Squads() { return squads_; }
  KVShell::PilotManager& Pilots() { return pilots_; }

 private:
  int Limit(AircraftKind kind) const;
  uint32_t Draw(AircraftKind kind) const;
  void Caption(const char* format, uint32_t range);
  bool Step(uint32_t value);  // false once stopped

  TransData& data_;
  uint32_t service_;
  std::string ini_;
  const campaign::AircraftTable& aircraft_;
  campaign::LandmarkTable& landmarks_;
  progress::GenerationProgress* progress_;
  KVShell::SquadManager squads_{10};
  KVShell::PilotManager pilots_{KVShell::kRecordBlockVersion, 5};
  uint32_t period_ = 0;
  uint32_t pilotCount_ = 0;
  uint32_t bomberSquadrons_ = 0;
  uint32_t fighterSquadrons_ = 0;
  int progressHandle_ = 0;
  bool stopped_ = false;
};

// Bases every squadron of the block on a random aerodrome of its side in the
// block's theatre; a side without one leaves its squadrons without a home.
// False when some squadron was left without one.
bool PlaceSquadrons(TransData& data, campaign::LandmarkTable& landmarks);

}  // namespace squads
