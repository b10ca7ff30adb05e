#include "records/FlightPlan.h"

namespace KVShell {

KVWayPoint::KVWayPoint()
    : sequence(0),
      position(0.0f, 0.0f, 0.0f),
      secondPoint(0.0f, 0.0f, 0.0f),
      firstAction(0),
      secondAction(0),
      reserved(0),
      goalLink(nullptr),
      landmark(-1),
      flagWord(0),
      flagByte(0),
      time(),
      flightWord(0),
      flightFlag(0),
      next(nullptr),
      previous(nullptr) {}

FlightPlan::FlightPlan()
    : id(0),
      squadron(191),
      missionWord(0),
      reserved(0),
      secondMissionWord(0),
      playerFlight(0),
      pilotCount(0),
      pilots{},
      firstWayPoint(nullptr),
      lastWayPoint(nullptr),
      aircraftType(kNoAircraftType),
      missionKind(NoMissionKind),
      reserved2(0) {}

}  // namespace KVShell
