// The nearest and random picks of the world, over a query or an iterator.
#include <cmath>

#include "world/database/EntityWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/Sides.h"
#include "world/maths/SimAngles.h"
#include "world/maths/SimRandom.h"

namespace {

constexpr float kNoCone = 180.0f;  // a half-angle of 180 or more takes every bearing

// Whether an entity at squared distance d within the limit passes the pick's tests.
bool accepted(const Entity& entity, float d, float limit, const PickArea& area) {
  if (!(d < limit) || entity.getCondition() > area.maxCondition) return false;
  if (area.side != kAnySide && !isSameSide(entity.getSide(), area.side)) return false;
  if (area.coneDeg < kNoCone) {
    const Point3F* p = entity.getPosition();
    const float bearing = normalizeAngle180(
        headingDegrees(p->y - area.anchor.y, p->x - area.anchor.x) - area.headingDeg);
    if (std::fabs(bearing) > area.coneDeg) return false;
  }
  return true;
}

}  // namespace

template <typename Walk>
Entity* EntityWorld::nearest(Walk& walk, const PickArea& area) {
  Entity* best = nullptr;
  float bestDistance = area.range * area.range;
  for (Entity* e = walk.first(); e; e = walk.next()) {
    const float d = pointDistanceSq3D(area.anchor, *e);
    if (!accepted(*e, d, bestDistance, area)) continue;
    best = e;
    bestDistance = d;
  }
  return best;
}

template <typename Walk>
Entity* EntityWorld::random(Walk& walk, const PickArea& area) {
  const float limit = area.range * area.range;
  int count = 0;
  for (Entity* e = walk.first(); e; e = walk.next()) {
    if (accepted(*e, pointDistanceSq3D(area.anchor, *e), limit, area)) ++count;
  }
  if (count == 0) return nullptr;
  int wanted = SimRandom::getInt(1, count);
  for (Entity* e = walk.first(); e; e = walk.next()) {
    if (accepted(*e, pointDistanceSq3D(area.anchor, *e), limit, area) && --wanted == 0) return e;
  }
  return nullptr;
}

Entity* EntityWorld::findNearest(WorldQuery& query, const PickArea& area) {
  return nearest(query, area);
}
Entity* EntityWorld::findNearestIter(WorldIterator& iterator, const PickArea& area) {
  return nearest(iterator, area);
}
Entity* EntityWorld::pickRandom(WorldQuery& query, const PickArea& area) {
  return random(query, area);
}
Entity* EntityWorld::pickRandomIter(WorldIterator& iterator, const PickArea& area) {
  return random(iterator, area);
}
