/*
 * Runs the vehicles of the bound world: places them on the terrain, lets the anti-aircraft type
 * raise alarms and shoot, and turns damage into smoke, fire and explosions. updateAll calls frame
 * on each vehicle, which prepares it once, thinks unless paused, and queues the display if the
 * viewer is in range. applyDamage only adds the damage and may start the smoke timer; the next
 * update compares the new damage with the earlier peak, starts the larger effects and then moves
 * the peak up.
 */
#include "world/groundforces/Vehicle.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "world/database/EntityWorld.h"
#include "world/display/Viewer.h"
#include "world/effects/ENExplosion.h"
#include "world/effects/ENSmokeBall.h"
#include "world/effects/Fire.h"
#include "world/entity/ObjectClass.h"
#include "world/landmarks/ClassMembers.h"
#include "world/landmarks/LandmarkObjectItem.h"
#include "world/maths/SimRandom.h"
#include "world/maths/SimUnits.h"
#include "world/maths/TerrainProbe.h"

namespace {

EntityWorld* vehicleWorld = nullptr;

constexpr float kVisibleRange = 1000000.0f;
constexpr float kAlarmRange = 4023.36f;  // 2.5 miles
constexpr uint8_t kLastShapedType = 16;
constexpr uint8_t kFirstTransport = 13;
constexpr uint8_t kLastTransport = 16;
constexpr uint8_t kTruckWithSounds = 4;
constexpr uint32_t kTransportSound = 9;
constexpr uint32_t kTruckSoundA = 10;
constexpr uint32_t kTruckSoundB = 15;

constexpr float kSmokeFraction = 0.15f;
constexpr float kBurnFraction = 0.5f;
constexpr float kExplodeFraction = 0.9f;
constexpr float kHitSmokeSeconds = 10.0f;
constexpr float kBurnSeconds = 22.5f;
constexpr float kWreckSeconds = 45.0f;
constexpr int kSmokeKind = 2;
constexpr int kWreckExplosion = 1;
constexpr int kHitSparks = 8;
const Point3F kSmokeRiseFeet{0.0f, 0.0f, 80.0f};

std::vector<Vehicle*> everyVehicle() { return classMembers<Vehicle>(vehicleWorld, kClassVehicles); }

// Pitch and roll (radians) of ground with normal n under a vehicle facing
// heading h (radians, clockwise from north).
Point3F groundAngles(const Point3F& n, float headingRad) {
  // With heading 0 forward is (0, 1) and right is (1, 0). A normal of (0, -0.1, 1) is ground
  // rising to the north, and gives a pitch of atan(0.1), about 5.7 degrees nose up.
  const float fx = std::sin(headingRad), fy = std::cos(headingRad);  // forward
  const float rx = fy, ry = -fx;                                     // right
  // The floor keeps the divisions below finite on ground that is almost vertical.
  const float nz = n.z > 0.01f ? n.z : 0.01f;
  const float pitch = std::atan(-(n.x * fx + n.y * fy) / nz);
  const float roll = std::atan((n.x * rx + n.y * ry) / nz);
  return Point3F(pitch, roll, -headingRad);
}

}  // namespace

const char* vehicleShapeName(uint8_t type) {
  // For a null name prepare loads no shape but still keeps the display.
  if (type > kLastShapedType) return nullptr;
  return type % 2 == 0 ? "pydlarge.qzs" : "palm.qzs";
}

Vehicle::Vehicle(uint8_t type, uint8_t variant, uint32_t id)
    : DamageableEntity(kClassVehicles, type, variant, id), gun_(this) {
  setCondition(0);
  setMobile(true);
  setFullRotation(true);
  if (type == kTruckWithSounds) {
    setSoundA(kTruckSoundA, false);
    setSoundB(kTruckSoundB, false);
  } else if (type >= kFirstTransport && type <= kLastTransport) {
    setSoundA(kTransportSound, false);
  }
}

Vehicle::~Vehicle() {
  // The base was handed a raw pointer to the display, so it is cleared before the display is
  // freed.
  setDisplay(nullptr);
  display_.reset();
  gun_.releaseTarget();
}

void Vehicle::setWorld(EntityWorld* world) {
  vehicleWorld = world;
  IADSEntity::setWorld(world);
  setGroundObjectMaker(kClassVehicles, world ? make : nullptr);
}
EntityWorld* Vehicle::getWorld() { return vehicleWorld; }

DamageableEntity* Vehicle::make(uint8_t type, uint8_t variant, uint32_t id) {
  return new Vehicle(type, variant, id);
}

void Vehicle::updateAll(bool paused, float dt) {
  for (Vehicle* v : everyVehicle()) v->frame(paused, dt);
}

void Vehicle::releaseTargets() {
  for (Vehicle* v : everyVehicle()) v->gun_.releaseTarget();
}

void Vehicle::deleteAll() {
  for (Vehicle* v : everyVehicle()) delete v;
}

// Runs at the first frame and not in the constructor, because make is given no position to place
// the vehicle at.
void Vehicle::prepare() {
  prepared_ = true;
  groundPosition_ = *getPosition();
  groundPosition_.z = groundHeightAt(groundPosition_);
  // The heading goes in as the negated z rotation and comes back negated again, so the vehicle
  // keeps its facing and only pitch and roll follow the slope.
  const Point3F rotation = groundAngles(groundNormalAt(groundPosition_), -getRotation()->z);
  setPosition(groundPosition_);
  setRotation(rotation);
  display_ = world::makeShapeDisplay();
  if (!display_) return;
  if (const char* shape = vehicleShapeName(getType())) display_->loadShape(shape);
  display_->setPosition(groundPosition_);
  display_->setRotation(rotation);
  setDisplay(display_.get());
  visibleRangeSq_ = kVisibleRange * kVisibleRange;
}

void Vehicle::frame(bool paused, float dt) {
  if (!prepared_) prepare();
  // Taken before the pause test, so a paused vehicle is still drawn or skipped by its current
  // distance.
  viewerDistanceSq_ = world::viewerDistanceSq(*getPosition());
  if (!paused) think(dt);
  if (display_ && viewerDistanceSq_ <= visibleRangeSq_) display_->queueForRender();
}

void Vehicle::think(float dt) {
  // No vehicle switches a sound on: they are silent.
  if (getCondition() < 2) {
    if (alarmCheck_ > 0.0f) alarmCheck_ -= dt;
    if (getType() == kAntiAircraft && vehicleWorld) {
      // A hit brings the check forward; otherwise it waits for the timer, which starts at 0 and so
      // allows a check at the first think.
      if (wasHit() || alarmCheck_ <= 0.0f) {
        if (hasTargetInRange(*vehicleWorld, *this, kAlarmRange)) raiseAlert(0.5f, 0.75f);
        // Better reaction means more frequent checks: 90 seconds at skill 0, 69.75 at 0.3 and 49.5
        // at 0.6.
        alarmCheck_ = 0.75f * (120.0f - 90.0f * getReactionSkill());
      }
      if (isChainAlerted() && groundFireOn())
        gun_.step(*vehicleWorld, *this, dt, {getGunnerySkill(), getReactionSkill()},
                  world::viewerDistanceSq);
    }
  }
  // Stands outside the condition test, so the alert timers of a wreck run on as well.
  updateAlert(dt);
  update(dt);
}

void Vehicle::update(float dt) {
  const float strength = getStrength();
  const float f = getDamage() / strength;
  const float fh = getHighestDamage() / strength;
  if (getFireTimer() > 0.0f) {
    // Stops at exactly 0, which applyDamage tests for before it starts new smoke.
    setFireTimer(std::max(getFireTimer() - dt, 0.0f));
    if (f <= kBurnFraction) {
      Point3F p;
      randomPointOnObject(p);
      // partHeight is in feet, while the point is in metres.
      p.z += 0.5f * partHeight() * kFeetToMetres;
      ENSmokeBall::create(kSmokeKind, p, kSmokeRiseFeet, SimRandom::getRange(0.25f, 1.0f), 0.0f);
    }
  }
  // fh is the peak from before the latest hit. With strength 100 and damage going from 40 to 60, f
  // is 0.6 and fh 0.4, so the fire starts; the peak then becomes 60 and the next update does not
  // light it again.
  if (isFlammable() && f > kBurnFraction && fh <= kBurnFraction) {
    setFireTimer(kBurnSeconds);
    Fire::create(0, *getPosition(), kBurnSeconds, this);
  } else if (f > kExplodeFraction && fh <= kExplodeFraction) {
    ENExplosion::create(kWreckExplosion, *getPosition(), Point3F(0.0f, 0.0f, 0.0f));
    if (isFlammable()) {
      setFireTimer(kWreckSeconds);
      Fire::create(1, *getPosition(), kWreckSeconds, this);
    }
  }
  setDamage(std::min(getDamage(), strength));
  setHighestDamage(std::max(getHighestDamage(), getDamage()));
  setHitFlag(false);
}

void Vehicle::applyDamage(float amount, const Point3F* point, int32_t kind) {
  if (point && kind != kNoEffectKind)
    ENExplosion::create(kHitSparks, *point, Point3F(0.0f, 0.0f, 0.0f));
  // Must come before the new damage is added, or update would see no threshold crossed.
  setHighestDamage(std::max(getHighestDamage(), getDamage()));
  setDamage(std::min(getDamage() + amount, getStrength()));
  const float f = getDamage() / getStrength();
  // Smoke starts only from an idle timer: strength 100 and damage going from 10 to 20 gives 0.2
  // and 10 seconds of smoke, which further hits in this band do not extend.
  if (getFireTimer() == 0.0f && f > kSmokeFraction && f <= kBurnFraction)
    setFireTimer(kHitSmokeSeconds);
  updateCondition(true);
  setHitFlag(true);
}
