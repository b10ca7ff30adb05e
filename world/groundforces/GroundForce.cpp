/*
 * Makes the ground forces, binds them to a world and works out the damage they take. While a world
 * is bound, make is registered as the maker for the class, and the base constructor links each new
 * object into that world. Gun positions (types 7 and 8) go through their own damage steps, while
 * the other types pass the hit on to DamageableEntity. updateAll does nothing, so the fires and
 * sparks here start from hits.
 */
#include "world/groundforces/GroundForce.h"

#include <algorithm>
#include <vector>

#include "world/database/EntityWorld.h"
#include "world/effects/ENExplosion.h"
#include "world/effects/Fire.h"
#include "world/entity/ObjectClass.h"
#include "world/landmarks/ClassMembers.h"
#include "world/landmarks/LandmarkObjectItem.h"
#include "world/maths/TerrainProbe.h"

namespace {

EntityWorld* groundForceWorld = nullptr;

constexpr uint8_t kGunPosition = 7;
constexpr uint8_t kHeavyGunPosition = 8;
constexpr uint32_t kSoundOfType1 = 32;
constexpr uint32_t kSoundOfType5 = 35;
constexpr int kHitSparks = 8;
constexpr float kHitFireSeconds = 1.0f;
constexpr float kDugInHeight = 6.096f;  // 20 ft: standing above the ground by more is in the air
constexpr float kHalf = 0.5f;
constexpr float kFinished = 0.9f;
constexpr float kWreckFireSeconds = 30.0f;

bool isGunPosition(uint8_t type) { return type == kGunPosition || type == kHeavyGunPosition; }

std::vector<GroundForce*> everyForce() {
  return classMembers<GroundForce>(groundForceWorld, kClassGroundForces);
}

}  // namespace

// A kind not listed deals its full amount and lights nothing. A round of 10 does 1 with kind 0,
// but 50 and a fire with kind 11.
GroundForceHit groundForceHitOf(int32_t kind) {
  switch (kind) {
    case 11: return {5.0f, true};
    case 0:
    case 7:
    case 32: return {0.1f, false};
    case 1:
    case 6:
    case 33: return {0.2f, true};
    case 8: return {5.0f, true};
    default: return {1.0f, false};
  }
}

GroundForce::GroundForce(uint8_t type, uint8_t variant, uint32_t id)
    : DamageableEntity(kClassGroundForces, type, variant, id), hasGun_(!isGunPosition(type)) {
  setCondition(0);
  setMobile(true);
  if (isGunPosition(type)) setBasePlane(true);
  if (type == 1) setSoundA(kSoundOfType1, false);
  if (type == 5) setSoundA(kSoundOfType5, false);
}

GroundForce::~GroundForce() = default;

void GroundForce::setWorld(EntityWorld* world) {
  groundForceWorld = world;
  // The base keeps its own world pointer, which its constructor uses to link new objects.
  IADSEntity::setWorld(world);
  setGroundObjectMaker(kClassGroundForces, world ? make : nullptr);
}
EntityWorld* GroundForce::getWorld() { return groundForceWorld; }

DamageableEntity* GroundForce::make(uint8_t type, uint8_t variant, uint32_t id) {
  return new GroundForce(type, variant, id);
}

void GroundForce::updateAll(bool, float) {}
void GroundForce::releaseTargets() {}  // a ground force never takes a target

void GroundForce::deleteAll() {
  // everyForce returns a copy of the list, so the unlinking in each destructor cannot upset the
  // walk.
  for (GroundForce* force : everyForce()) delete force;
}

void GroundForce::applyDamage(float amount, const Point3F* point, int32_t kind) {
  if (!isGunPosition(getType())) {
    DamageableEntity::applyDamage(amount, point, kind);
    return;
  }
  const float strength = getStrength();
  // A hit without a point makes no sparks and keeps its amount unscaled.
  if (point) {
    const GroundForceHit hit = groundForceHitOf(kind);
    if (kind != kNoEffectKind) ENExplosion::create(kHitSparks, *point, Point3F(0.0f, 0.0f, 0.0f));
    amount *= hit.factor;
    if (hit.fire) {
      Fire::create(0, *point, kHitFireSeconds, this);
      if (getDamage() / strength <= kFinished) setFireTimer(getFireTimer() + kHitFireSeconds);
    }
  }
  // Records the peak before this hit is added; the threshold tests at the end need it.
  setHighestDamage(std::max(getHighestDamage(), getDamage()));
  setDamage(getDamage() + amount);
  const float f = getDamage() / strength;
  if (getFireTimer() <= 0.0f && f > kHalf) {
    setDamage(kHalf * strength);  // not burning: not damaged beyond half
  } else {
    const bool inTheAir = getPosition()->z - groundHeightAt(*getPosition()) > kDugInHeight;
    if (inTheAir && f > kFinished) setDamage(kFinished * strength);
    // On the ground, a burning position past half goes straight to just over 0.9. With strength
    // 100, damage 20 and a kind 11 hit of 10, the sum is 70 and becomes 91.
    if (!inTheAir && f > kHalf && f <= kFinished) setDamage(kFinished * strength + 1.0f);
  }
  setDamage(std::min(getDamage(), strength));
  updateCondition(true);
  const float now = getDamage() / strength;
  const float before = getHighestDamage() / strength;
  Point3F below = *getPosition();
  below.z -= kDugInHeight;
  // Comparing with the earlier peak lights a fire only when the damage first crosses its
  // threshold.
  if (now > kFinished && before <= kFinished) {
    setFireTimer(getFireTimer() + kWreckFireSeconds);
    Fire::create(5, below, kWreckFireSeconds, this);
  } else if (now > kHalf && before <= kHalf) {
    setFireTimer(getFireTimer() + kHitFireSeconds);
    Fire::create(1, below, kHitFireSeconds, this);
  }
  setHitFlag(true);
}
