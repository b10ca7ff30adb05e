// The altitude profile of a route: a safe height after take-off, cruise
// heights that clear the threats, no climb or descent steeper than the
// aircraft's climb figure allows, and a safe height at the end.

#include "records/TransData.h"
#include "shell/campaign/FlightPaths.h"
#include "shell/campaign/FlightUnits.h"

#include <algorithm>
#include <vector>

namespace campaign {

using namespace flight;

using KVShell::KVWayPoint;

namespace {

// AI goal kinds of the way points.
constexpr uint32_t kGoalFly = 4;
constexpr uint32_t kGoalTakeOff = 2;
constexpr uint32_t kGoalLand = 3;

// The way points from `from` to `to`, both included, along `next`.
std::vector<KVWayPoint*> span(KVWayPoint* from, KVWayPoint* to) {
  std::vector<KVWayPoint*> out;
  for (KVWayPoint* w = from; w && out.size() < kMaxRouteSteps; w = w->next) {
    out.push_back(w);
    if (w == to) break;
  }
  return out;
}

}  // namespace

void FlightPaths::SetOutboundAltitudes(KVWayPoint* first, KVWayPoint* target, int missionType) {
  std::vector<KVWayPoint*> route = span(first, target);  // F .. T
  size_t t = route.size() - 1;
  first->secondAction = kGoalTakeOff;
  for (size_t i = 1; i < t; ++i) {
    KVWayPoint* w = route[i];
    if (w->firstAction == 0) w->firstAction = kGoalFly;
    if (i == 1) {
      w->position.z = Ground(w) + kSafeHeight;
    } else if (!w->flagByte) {
      w->position.z += CruiseAltitude(w, missionType);
    } else {
      continue;
    }
    w->firstAction = w->secondAction = kGoalFly;
  }
}

void FlightPaths::ShapeOutbound(KVWayPoint* first, KVWayPoint* target, float climb) {
  std::vector<KVWayPoint*> route = span(first, target);  // F .. T
  size_t t = route.size() - 1;
  // Spread the climb from the second way point to the first one high enough.
  if (t >= 2) {
    float covered = 0;
    for (size_t i = 2; i <= t; ++i) {
      covered += NodeDistance(route[i - 1], route[i]);
      KVWayPoint* w = route[i];
      if (!(covered > 0 && w->position.z - Ground(w) > kSafeHeight)) continue;
      float fromStart = 0, startZ = route[1]->position.z;
      for (size_t j = 2; j < i; ++j) {
        fromStart += NodeDistance(route[j - 1], route[j]);
        route[j]->position.z =
            w->position.z - (w->position.z - startZ) * (covered - fromStart) / covered;
      }
      break;
    }
  }
  // No dips on the way out: a low point is raised towards what follows.
  for (size_t i = 1; i < t; ++i) {
    KVWayPoint* w = route[i];
    float before = route[i - 1]->position.z;
    if (!(w->position.z < before)) continue;
    float highest = w->position.z;
    for (size_t j = i; j <= t; ++j) highest = std::max(highest, route[j]->position.z);
    if (highest <= w->position.z) continue;
    float a = std::min(before, highest);
    w->position.z = a > kAboveSeaLevel ? a : Ground(w) + a;
  }
  // Descents no steeper than twice the climb figure.
  for (size_t i = 0; i < t; ++i) {
    KVWayPoint *w = route[i], *n = route[i + 1];
    if (!(w->position.z > n->position.z)) continue;
    float d = NodeDistance(w, n);
    if (i + 1 == t) d = std::max(d - kTargetRunIn, 0.0f);
    float allowance = 2 * d * climb;
    if (w->position.z - n->position.z > allowance) n->position.z = w->position.z - allowance;
  }
  // Climbs into the target no steeper than the climb figure.
  for (size_t i = t; i >= 1; --i) {
    KVWayPoint *w = route[i], *q = route[i - 1];
    if (w->position.z > q->position.z) {
      float d = NodeDistance(w, q);
      if (i == t) d = std::max(d - kTargetRunIn, 0.0f);
      float allowance = d * climb;
      if (w->position.z - q->position.z > allowance) {
        q->position.z = w->position.z - allowance;
        NormaliseAltitude(q);
      }
    }
  }
}

void FlightPaths::SetReturnAltitudes(KVWayPoint* target, KVWayPoint* last, int missionType) {
  std::vector<KVWayPoint*> route = span(target, last);  // T .. E
  size_t e = route.size() - 1;
  for (KVWayPoint* w : route)
    if (w->firstAction == 0) w->firstAction = kGoalFly;
  target->position.z = CruiseAltitude(target, missionType);
  for (size_t i = 1; i < e; ++i) {
    KVWayPoint* w = route[i];
    w->position.z = CruiseAltitude(w, -1);
    if (i + 1 == e) {
      NormaliseAltitude(w);
      w->position.z = std::max(w->position.z, Ground(w) + kSafeHeight);
    }
  }
  last->position.z = Ground(last) + kSafeHeight;
  last->firstAction = kGoalFly;
  last->secondAction = kGoalLand;
}

void FlightPaths::ShapeReturn(KVWayPoint* target, KVWayPoint* last, float climb) {
  std::vector<KVWayPoint*> route = span(target, last);  // T .. E
  size_t e = route.size() - 1;
  // Return climbs.
  for (size_t i = 1; i <= e; ++i) {
    KVWayPoint *w = route[i], *q = route[i - 1];
    if (!(w->position.z > q->position.z)) continue;
    float allowance = NodeDistance(w, q) * climb;
    if (w->position.z - q->position.z > allowance) {
      q->position.z = w->position.z + allowance - kRoundUp;
      NormaliseAltitude(q);
    }
  }
  // Spread the descent from the last high way point down to the end.
  float covered = 0;
  for (size_t i = e; i >= 1; --i) {
    covered += NodeDistance(route[i], route[i - 1]);
    KVWayPoint* w = route[i - 1];
    if (covered > 0 && w->position.z - Ground(w) > kSafeHeight) {
      float fromEnd = 0, endZ = last->position.z;
      for (size_t j = e - 1; j > i - 1; --j) {
        fromEnd += NodeDistance(route[j + 1], route[j]);
        route[j]->position.z =
            w->position.z - (w->position.z - endZ) * (covered - fromEnd) / covered;
        NormaliseAltitude(route[j]);
      }
      break;
    }
  }
  // Return dips and descents.
  for (size_t i = 1; i < e; ++i) {
    KVWayPoint *w = route[i], *q = route[i - 1];
    float height = w->position.z - Ground(w), before = q->position.z - Ground(q);
    if (height < before) {
      float highest = height;
      for (size_t j = i; j <= e; ++j)
        highest = std::max(highest, route[j]->position.z - Ground(route[j]));
      if (highest > height) {
        float a = std::min(before, highest);
        w->position.z = a > kAboveSeaLevel ? a : Ground(w) + a;
        NormaliseAltitude(w);
      }
    }
    if (!(w->position.z < q->position.z)) continue;
    float d = NodeDistance(w, q);
    for (float allowance : {2 * d * climb, d * climb}) {
      if (q->position.z - w->position.z > allowance) {
        w->position.z = q->position.z - allowance;
        NormaliseAltitude(w);
      }
    }
  }
}

void FlightPaths::SetAltitudes(KVWayPoint* target, float climbFeet, int missionType) {
  if (!target) return;
  Refresh();
  KVWayPoint* first = target;
  for (uint32_t steps = 0; first->previous && first->previous != target && steps < kMaxRouteSteps;
       ++steps)
    first = first->previous;
  KVWayPoint* last = target;
  for (uint32_t steps = 0; last->next && last->next != first && steps < kMaxRouteSteps; ++steps)
    last = last->next;
  float climb = climbFeet * kMetresPerFoot;
  SetOutboundAltitudes(first, target, missionType);
  SetReturnAltitudes(target, last, missionType);
  ShapeOutbound(first, target, climb);
  ShapeReturn(target, last, climb);
}

}  // namespace campaign
