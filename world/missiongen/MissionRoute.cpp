#include "world/missiongen/MissionRoute.h"

#include "records/TransData.h"
#include "world/maths/SimRandom.h"

namespace {

// AI goal kinds of the way points.
constexpr uint32_t kGoalTakeOff = 2;
constexpr uint32_t kGoalClimb = 4;
constexpr uint32_t kGoalEngage = 5;
constexpr float kFeetToMetres = 0.3048f;

}  // namespace

KVShell::KVWayPoint* newRoutePoint(TransData& trans, const Point3F& at, uint32_t first,
                                   uint32_t second) {
  KVShell::KVWayPoint* p = trans.NewWPoint();
  if (!p) return nullptr;
  p->landmark = -1;
  p->flagWord = 0;
  p->time.set(0);
  p->next = p->previous = p->goalLink = nullptr;
  p->position = at;
  p->firstAction = first;
  p->secondAction = second;
  return p;
}

void chainWayPoints(KVShell::KVWayPoint* const* points, int count) {
  for (int i = 0; i < count; ++i) {
    points[i]->next = points[i]->goalLink = i + 1 < count ? points[i + 1] : nullptr;
    points[i]->previous = i > 0 ? points[i - 1] : nullptr;
  }
}

MissionRoute makeRoute(TransData& trans, const Point3F& from, const Point3F& to, int mode,
                       uint32_t flightWord, bool dogfight) {
  KVShell::KVWayPoint* start = newRoutePoint(trans, from, kGoalTakeOff, kGoalClimb);
  KVShell::KVWayPoint* meet = newRoutePoint(trans, to, kGoalEngage, kGoalEngage);
  Point3F turn = from;
  if (!dogfight) {
    turn.x = SimRandom::getRange(from.x, to.x);
    turn.y = SimRandom::getRange(from.y, to.y);
    turn.z = from.z + float(SimRandom::getInt(6000, 10000)) * kFeetToMetres;
  }
  KVShell::KVWayPoint* turning = newRoutePoint(trans, turn, kGoalEngage, kGoalEngage);
  if (!start || !meet || !turning) return {};
  start->flightWord = flightWord;
  if (mode == kRouteThroughTurn) {
    KVShell::KVWayPoint* chain[] = {turning, meet, start};
    chainWayPoints(chain, 3);
    return {turning, 3};
  }
  if (mode == kRouteTurnThenStart) {
    KVShell::KVWayPoint* chain[] = {turning, start};
    chainWayPoints(chain, 2);
    return {turning, 2};
  }
  KVShell::KVWayPoint* chain[] = {meet, start};
  chainWayPoints(chain, 2);
  return {meet, 2};
}
