// What the camera looks at when the player cycles its targets: aircraft by
// range, flight, friend or foe, the dogfight target and the threat, places,
// and the object nearest the line of sight.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "aircraft/entity/Aircraft.h"
#include "aircraft/pilot/PilotCondition.h"
#include "records/Pilot.h"
#include "services/view/ViewState.h"
#include "world/database/EntityWorld.h"
#include "world/entity/ObjectClass.h"
#include "world/entity/Sides.h"
#include "world/link/WorldNetLink.h"
#include "world/maths/SimAngles.h"
#include "world/maths/SimUnits.h"

namespace aircraft {
namespace {

constexpr float kCycleRangeFeet = 126720.0f;    // 24 miles
constexpr float kCloseRangeMetres = 3218.688f;  // 2 miles
constexpr float kThreatRangeFeet = 10560.0f;    // 2 miles
constexpr float kObjectRangeFeet = 15840.0f;    // 3 miles
constexpr float kObjectScoreBelow = 12.5f, kDogfightScoreBelow = 20.0f;
constexpr uint32_t kCockpitViewId = 21;
constexpr uint8_t kWrecked = 3;

enum ViewTargetMode : uint32_t {
  kViewPlayer = 0,
  kViewInRange = 1,
  kViewOwnFlight = 2,
  kViewTeamMate = 3,
  kViewDogfight = 4,
  kViewThreat = 5,
  kViewHostile = 6,
  kViewPlace = 7,
  kViewObject = 8,
  kViewDogfightPick = 9,
};

float feetFromPlayer(const Entity& e) {
  const Aircraft* player = Aircraft::getPlayerAircraft();
  return player ? EntityWorld::distance3D(*player, e) * kMetresToFeet : 0.0f;
}

bool closeToPlayer(const Aircraft& a) {
  const Aircraft* player = Aircraft::getPlayerAircraft();
  return player && EntityWorld::distance3D(*player, a) <= kCloseRangeMetres;
}

bool qualifiesInRange(const Aircraft& a) { return a.isTargetCandidate(kViewInRange); }
bool qualifiesOwnFlight(const Aircraft& a) { return a.isTargetCandidate(kViewOwnFlight); }

bool qualifiesTeamMate(const Aircraft& a) {
  const Aircraft* player = Aircraft::getPlayerAircraft();
  return player && player->isTeamMate(a) && a.isTargetable() && closeToPlayer(a);
}

bool qualifiesHostile(const Aircraft& a) {
  const Aircraft* player = Aircraft::getPlayerAircraft();
  if (!player || &a == player || !isHostileAircraft(*player, a)) return false;
  if (isTeamGame() && a.getSide() == player->getSide()) return false;
  return a.isTargetable() && closeToPlayer(a);
}

}  // namespace

bool Aircraft::isTargetCandidate(uint32_t mode) const {
  const Aircraft* player = getPlayerAircraft();
  if (!player || crashed_ || feetFromPlayer(*this) > kCycleRangeFeet) return false;
  return mode != kViewOwnFlight || flightTag_ == player->flightTag_;
}

bool Aircraft::isTargetable() const {
  return !(pilot_ && pilot_->bailedOut) && getCondition() < kWrecked;
}

bool Aircraft::isTeamMate(const Entity& other) const {
  return other.getObjectClass() == kAircraftClass && other.getCondition() < kWrecked &&
         isTeamGame() && other.getSide() == getSide();
}

// The aircraft after the current one (or from the first) that qualifies,
// wrapping once, so that the current one comes last.
Entity* Aircraft::nextAircraft(Entity* current, bool (*qualifies)(const Aircraft&)) const {
  if (list_.empty()) return nullptr;
  const auto at = std::find(list_.begin(), list_.end(), current);
  const size_t start = at == list_.end() ? 0 : size_t(at - list_.begin()) + 1;
  for (size_t i = 0; i < list_.size(); ++i) {
    Aircraft* a = list_[(start + i) % list_.size()];
    if (a == current || qualifies(*a)) return a;
  }
  return nullptr;
}

// Landmarks and brigades in range, nearest first; the one after the current.
Entity* Aircraft::nextPlace(Entity* current) const {
  if (!world_) return nullptr;
  std::vector<std::pair<float, Entity*>> places;
  WorldQuery* query = world_->acquireQuery();
  query->reset();
  query->addClass(kClassLandmarks);
  query->addClass(kClassBrigades);
  for (Entity* e = query->first(); e; e = query->next()) {
    const float feet = feetFromPlayer(*e);
    if (feet <= kCycleRangeFeet) places.emplace_back(feet, e);
  }
  world_->releaseQuery(query);
  if (places.empty()) return nullptr;
  std::stable_sort(places.begin(), places.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  const auto at = std::find_if(places.begin(), places.end(),
                               [current](const auto& p) { return p.second == current; });
  if (at == places.end()) return places.front().second;
  const auto after = std::next(at);
  return after == places.end() ? places.front().second : after->second;
}

// The object of the classes given with the smallest score below the limit:
// how far it lies off the camera's line of sight, in degrees, plus the root
// of a hundredth of its distance in feet.
Entity* Aircraft::pickByScore(const uint32_t* classes, int classCount, float rangeFeet,
                              float bestBelow, float cameraHeading, float cameraPitch) const {
  if (!world_) return nullptr;
  Entity* best = nullptr;
  float bestScore = bestBelow;
  WorldQuery* query = world_->acquireQuery();
  query->reset();
  for (int i = 0; i < classCount; ++i) query->addClass(classes[i]);
  const Point3F& eye = *getPosition();
  for (Entity* e = query->first(); e; e = query->next()) {
    if (e == this) continue;
    const float feet = EntityWorld::distance3D(*this, *e) * kMetresToFeet;
    if (feet > rangeFeet) continue;
    const Point3F d = *e->getPosition() - eye;
    const float horizontal = std::sqrt(d.x * d.x + d.y * d.y);
    const float headingOff = normalizeAngle180(headingDegrees(d.y, d.x) - cameraHeading);
    const float pitchOff = normalizeAngle180(pitchDegrees(d.z, horizontal) - cameraPitch);
    const float score =
        std::sqrt(headingOff * headingOff + pitchOff * pitchOff) + std::sqrt(feet * 0.01f);
    if (score < bestScore) bestScore = score, best = e;
  }
  world_->releaseQuery(query);
  return best;
}

void Aircraft::holdTarget(Entity*& slot, Entity* target) {
  if (slot == target) return;
  if (slot) slot->releaseReference(this);
  slot = target;
  if (slot) slot->addReference(this);
}

Entity* Aircraft::findViewTarget(Entity* current, uint32_t mode) {
  Aircraft* player = player_;
  if (!player) return mode == kViewPlayer ? nullptr : findViewTarget(current, mode, 0.0f, 0.0f);
  const float* a = player->getOrientationDegrees();
  return findViewTarget(current, mode, a[0], a[1]);
}

Entity* Aircraft::findViewTarget(Entity* current, uint32_t mode, float cameraHeading,
                                 float cameraPitch) {
  Aircraft* player = player_;
  if (mode == kViewPlayer || !player) return player;
  switch (mode) {
    case kViewInRange: return player->nextAircraft(current, qualifiesInRange);
    case kViewOwnFlight: return player->nextAircraft(current, qualifiesOwnFlight);
    case kViewTeamMate:
    case kViewHostile: {
      const auto qualifies = mode == kViewTeamMate ? qualifiesTeamMate : qualifiesHostile;
      // A target of this cycle that no longer qualifies ends it; from the
      // player's own aircraft the cycle starts.
      if (current && current != player && current->getObjectClass() == kAircraftClass &&
          isListed(current) && !qualifies(*static_cast<Aircraft*>(current)))
        return nullptr;
      return player->nextAircraft(current, qualifies);
    }
    case kViewDogfight: return player->dogfightTarget_;
    case kViewThreat: {
      KVShell::Pilot* attacker = player->getLastAttacker();
      Aircraft* threat = attacker ? findByPilotId(uint16_t(attacker->id)) : nullptr;
      if (!threat || threat->isDestroyed() || threat->getCondition() == kWrecked ||
          EntityWorld::distance3D(*player, *threat) * kMetresToFeet > kThreatRangeFeet)
        return nullptr;
      player->holdTarget(player->threatTarget_, threat);
      return threat;
    }
    case kViewPlace: return player->nextPlace(current);
    case kViewObject: {
      static constexpr uint32_t kObjectClasses[] = {
          kAircraftClass, kClassGroundForces, kClassVehicles, kClassAirDefense, kClassBuildings};
      return player->pickByScore(kObjectClasses, 5, kObjectRangeFeet, kObjectScoreBelow,
                                 cameraHeading, cameraPitch);
    }
    case kViewDogfightPick: {
      static constexpr uint32_t kAircraftOnly[] = {kAircraftClass};
      Entity* pick = viewState().getViewId() == kCockpitViewId
                         ? current
                         : player->pickByScore(kAircraftOnly, 1, kThreatRangeFeet,
                                               kDogfightScoreBelow, cameraHeading, cameraPitch);
      player->holdTarget(player->dogfightTarget_, pick);
      return player->dogfightTarget_;
    }
    default: return nullptr;
  }
}

}  // namespace aircraft
