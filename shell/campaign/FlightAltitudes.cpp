// Altitudes and times of a planned route: cruise heights that clear the
// threats near each way point, rounded to whole thousands of feet, climbs
// and descents the aircraft can fly, and way-point times from leg speeds.

#include "records/TransData.h"
#include "shell/campaign/FlightPaths.h"
#include "shell/campaign/FlightUnits.h"
#include "shell/campaign/MissionTables.h"

#include <algorithm>
#include <cmath>

namespace campaign {

using namespace flight;

using KVShell::KVWayPoint;

namespace {

constexpr float kCruiseCeiling = 3048.0f;  // 10000 ft
constexpr float kThousandsPerMetre = 0.0032808396f;
constexpr float kThousandFeet = 304.8f;
constexpr float kLevelSpeed = 40.2336f;  // 90 mph, m/s
constexpr float kClimbSpeed = 35.7632f;  // 80 mph
constexpr float kDiveSpeed = 44.704f;    // 100 mph
constexpr float kClimbSecondsPerMetre = 0.12f;
constexpr float kDiveSecondsPerMetre = 0.06f;
constexpr int32_t kStartLeadMs = 3 * 60 * 1000;

}  // namespace

float LegSeconds(float fromX, float fromY, float fromZ, float toX, float toY, float toZ) {
  float h = OctagonalDistance(fromX, fromY, toX, toY);
  float dz = toZ - fromZ;
  if (dz > 0) {
    float tz = kClimbSecondsPerMetre * dz;
    return h / kClimbSpeed > tz ? tz + (h - kClimbSpeed * tz) / kLevelSpeed : tz;
  }
  if (dz < 0) {
    float tz = kDiveSecondsPerMetre * -dz;
    return h / kDiveSpeed > tz ? tz + (h - kDiveSpeed * tz) / kLevelSpeed : tz;
  }
  return h / kLevelSpeed;
}

float FlightPaths::NodeAltitude(int32_t landmark) const {
  if (landmark < 0) return 0;
  const Target* node = list_.FindByLandmark(uint32_t(landmark));
  return node ? node->altitude : 0;
}

float FlightPaths::Ground(const KVWayPoint* w) const { return NodeAltitude(w->landmark); }

float FlightPaths::NodeDistance(const KVWayPoint* a, const KVWayPoint* b) const {
  const Target* na = NodeOf(a);
  const Target* nb = NodeOf(b);
  if (na && nb) return Distance(na->index, nb->index);
  return OctagonalDistance(a->position.x, a->position.y, b->position.x, b->position.y);
}

void FlightPaths::NormaliseAltitude(KVWayPoint* w) const {
  float g = Ground(w);
  float a = std::trunc(w->position.z - g);
  if (a >= kAboveSeaLevel) {
    w->position.z =
        std::trunc(std::trunc(std::trunc(g + kRoundUp + a) * kThousandsPerMetre) * kThousandFeet);
  } else {
    w->position.z =
        g + std::trunc(std::trunc(std::trunc(a + kRoundUp) * kThousandsPerMetre) * kThousandFeet);
  }
}

// The height a hostile circle near `node` asks for, given the half legs
// from the way points before and after it.
float FlightPaths::CruiseThreatHeight(const Target& node, const Target* before, const Target* after,
                                      float height) const {
  auto halfLeg = [&](const Target* other, const Target& x, float& perpendicular) {
    if (!other) return 0.0f;
    float half = Distance(other->index, node.index) / 2;
    float mx = (other->x + node.x) / 2, my = (other->y + node.y) / 2;
    OverlapResult o = Overlap(x.x, x.y, x.threatRadius, mx, my, node.x, node.y, half);
    perpendicular = o.perpendicular;
    // Off the half leg on the midpoint's side: the other half's business.
    if (o.fromStart + o.fromEnd >= half + 0.5f && o.fromEnd > o.fromStart) return 0.0f;
    return o.inside;
  };
  for (uint16_t k = 0; k <= node.neighbourCount; ++k) {
    const Target* x = k < node.neighbourCount ? Node(node.neighbours[k]) : &node;
    if (!x || x->threat == 0 || TransData::IsFriendly(int(x->side), layer_)) continue;
    float p1 = 0, p2 = 0;
    float o1 = halfLeg(before, *x, p1);
    float o2 = halfLeg(after, *x, p2);
    if (o1 == 0 && o2 == 0) continue;
    float p = o1 == 0 ? p2 : (o2 == 0 ? p1 : std::min(p1, p2));
    if (p < x->threatRadius)
      height = std::max(height, x->threatCeiling * std::sqrt(1 - p / x->threatRadius));
  }
  return height;
}

float FlightPaths::CruiseAltitude(KVWayPoint* w, int missionType) const {
  float height = float(RandomAltitude(missionType, 0)) * kMetresPerFoot;
  const Target* node = NodeOf(w);
  if (!node) return std::trunc(std::min(Ground(w) + height, kCruiseCeiling));
  const Target* before = NodeOf(w->previous);
  const Target* after = w->next && w->next != w->previous ? NodeOf(w->next) : nullptr;
  height = CruiseThreatHeight(*node, before, after, height);
  return std::trunc(std::min(node->altitude + height, kCruiseCeiling));
}

void FlightPaths::TimeRoute(KVWayPoint* anchor, int32_t timeMs) {
  if (!anchor) return;
  anchor->time.set(timeMs);
  auto legMs = [](const KVWayPoint* from, const KVWayPoint* to) {
    return int32_t(1000.0f * LegSeconds(from->position.x, from->position.y, from->position.z,
                                        to->position.x, to->position.y, to->position.z));
  };
  uint32_t steps = 0;
  for (KVWayPoint* w = anchor->previous; w && w != anchor && steps < kMaxRouteSteps;
       w = w->previous, ++steps) {
    int32_t t = w->next->time.get() - legMs(w, w->next);
    if (!w->previous) t -= kStartLeadMs;
    w->time.set(t);
  }
  steps = 0;
  for (KVWayPoint* w = anchor->next; w && w != anchor && steps < kMaxRouteSteps;
       w = w->next, ++steps)
    w->time.set(w->previous->time.get() + legMs(w->previous, w));
}

void FlightPaths::ShiftToMissionTime(KVShell::FlightPlan* flight) {
  if (!flight || !flight->firstWayPoint) return;
  int hours = 0, minutes = 0, seconds = 0, ms = 0;
  data_.missionTime.get(&hours, &minutes, &seconds, &ms);
  int32_t offset = (hours * 60 + minutes) * 60000 - flight->firstWayPoint->time.get();
  uint32_t steps = 0;
  KVWayPoint* first = flight->firstWayPoint;
  for (KVWayPoint* w = first; w && steps < kMaxRouteSteps; w = w->next, ++steps) {
    w->time.set(w->time.get() + offset);
    if (w->next == first) break;
  }
}

}  // namespace campaign
