// A stand-in for the shell library: it compiles the records' one header and
// reaches the records only through the host program's exports.
#include "records/TransData.h"

#include <cstring>

extern "C" __attribute__((visibility("default"))) int probeRecords(TransData* block) {
  if (!block->pilots.SetMasterList(true)) return 1;
  KVShell::Pilot* pilot = block->pilots.NewPilot("Probe");
  if (!pilot) return 2;
  pilot->listIndex = block->pilots.AddPilot(pilot);
  pilot->aircraftType = 30;

  KVShell::FlightPlan* flight = block->flights.NewFlight();
  if (!flight) return 3;
  flight->pilots[flight->pilotCount++] = pilot;
  KVShell::KVWayPoint* first = block->NewWPoint();
  KVShell::KVWayPoint* second = block->NewWPoint();
  if (!first || !second) return 4;
  first->next = first->goalLink = second;
  second->previous = first;
  flight->firstWayPoint = first;
  flight->lastWayPoint = second;
  block->flights.AddFlight(flight);

  if (!TransData::IsFriendly(2, 3) || TransData::IsFriendly(0, 2)) return 5;
  block->theatre = 2;
  block->quitRequested = 0;
  return 0;
}
