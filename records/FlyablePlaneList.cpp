#include "records/FlyablePlaneList.h"

#include "records/PilotManager.h"
#include "records/RecordImages.h"
#include "records/RecordLinks.h"

#include <new>

namespace {

bool hasBit(const uint32_t* set, uint32_t type) { return (set[type / 32] >> (type % 32)) & 1u; }
void setBit(uint32_t* set, uint32_t type) { set[type / 32] |= 1u << (type % 32); }

}  // namespace

// The working set starts unnarrowed, so that before any team narrows it the
// available set alone decides.
FlyablePlaneList::FlyablePlaneList()
    : planes_{},
      initialised_(0),
      available_{0, 0},
      working_{0xFFFFFFFF, 0xFFFFFFFF},
      historical_{0xFFFFFFFF, 0xFFFFFFFF} {}

FlyablePlaneList::~FlyablePlaneList() {
  for (FlyablePlane*& plane : planes_) {
    delete plane;
    plane = nullptr;
  }
}

void FlyablePlaneList::Init() {
  if (initialised_) return;
  initialised_ = 1;
  const UTDate start(1, 1, 1941);
  const UTDate end(1, 1, 1944);
  for (uint32_t type = 0; type < kFlyableTypeCount; ++type) {
    planes_[type] = new (std::nothrow) FlyablePlane(AircraftType(type), 17, start, end, type,
                                                    flyablePlaneIdentifier(type), 0.25f, 0);
  }
}

FlyablePlane* FlyablePlaneList::operator[](int type) const {
  if (type < 0 || uint32_t(type) >= kFlyableTypeCount) return nullptr;
  return planes_[type];
}

void FlyablePlaneList::MakePlaneAvailable(AircraftType type) {
  if (type < kFlyableTypeCount) setBit(available_, type);
}

int FlyablePlaneList::IsPlaneAvailable(AircraftType type) const {
  if (type >= kFlyableTypeCount) return 0;
  return hasBit(available_, type) && hasBit(working_, type) && hasBit(historical_, type) ? 1 : 0;
}

uint32_t* FlyablePlaneList::SetAvailablePlanes(const uint32_t* words) {
  if (words) {
    available_[0] = words[0];
    available_[1] = words[1];
  }
  return available_;
}

uint32_t* FlyablePlaneList::ResetAvailablePlanes() {
  available_[0] = available_[1] = 0;
  return available_;
}

void FlyablePlaneList::SetHistoricalSubset() { historical_[0] = historical_[1] = 0xFFFFFFFF; }

// A type is historical on a date between its start and end of service. An end
// before the armistice of 11 November 1918 stands for "no end given", so such a
// type stays historical from its start on.
uint32_t* FlyablePlaneList::SetHistoricalSubset(const UTDate& date) {
  historical_[0] = historical_[1] = 0;
  const UTDate armistice(11, 11, 1918);
  for (uint32_t type = 0; type < kFlyableTypeCount; ++type) {
    const FlyablePlane* plane = planes_[type];
    if (!plane) continue;
    bool started = plane->startOfService <= date;
    bool notEnded = plane->endOfService >= date || plane->endOfService < armistice;
    if (started && notEnded) setBit(historical_, type);
  }
  return historical_;
}

void FlyablePlaneList::SetAvailableSubset(TeamType team) {
  working_[0] = available_[0];
  working_[1] = available_[1];
  if (team == TeamNone) {
    available_[0] = available_[1] = 0;
    working_[0] = working_[1] = 0;
    return;
  }

  uint32_t taken[2] = {0, 0};
  uint32_t distinct = 0;
  const KVShell::Pilot* local = records::localPilot();
  for (uint32_t i = 0; i < gamePilotList.NumPilots(); ++i) {
    const KVShell::Pilot* pilot = gamePilotList.GetPilot(i);
    if (!pilot || pilot == local) continue;
    if (team == TeamAxis && pilot->side != 0) continue;
    if (team == TeamAllied && !(pilot->side == 2 || pilot->side == 3)) continue;
    uint32_t type = records::checkedAircraftType(pilot->aircraftType);
    if (!hasBit(taken, type)) {
      setBit(taken, type);
      ++distinct;
    }
  }

  uint32_t limit = records::playerLimit();
  const uint32_t* teamMask = team == TeamAxis     ? kTeamAxisMask
                             : team == TeamAllied ? kTeamAlliedMask
                                                  : nullptr;
  uint32_t enough = teamMask ? limit / 2 : limit;
  if (distinct >= enough) {
    working_[0] &= taken[0];
    working_[1] &= taken[1];
  } else if (teamMask) {
    working_[0] &= teamMask[0];
    working_[1] &= teamMask[1];
  }
}
