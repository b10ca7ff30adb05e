#include "world/damage/GroundDebris.h"

#include "world/database/EntityWorld.h"
#include "world/effects/ENSmokeBall.h"
#include "world/effects/EffectClass.h"
#include "world/effects/Fire.h"
#include "world/maths/SimRandom.h"
#include "world/maths/TerrainProbe.h"

namespace {

constexpr uint8_t kDebrisType = 0;
constexpr int kBlackSmoke = 2;
constexpr int kWreckFire = 1;
// A piece's box about its centre, metres.
constexpr float kHalfSize = 0.6f;
// The throw: out to every side, up, and tumbling.
constexpr float kThrowOut = 9.0f, kThrowUpLow = 6.0f, kThrowUpHigh = 15.0f;
constexpr float kTumble = 4.0f;
constexpr float kThrowHeight = 1.5f;  // above the wreck's position, metres

}  // namespace

int GroundDebris::throwFrom(const Entity& wreck) {
  if (!world_) return 0;
  const Point3F at = *wreck.getPosition() + Point3F(0.0f, 0.0f, kThrowHeight);
  int made = 0;
  for (int i = 0; i < kPiecesPerWreck; ++i) {
    const Point3F velocity(SimRandom::getRange(-kThrowOut, kThrowOut),
                           SimRandom::getRange(-kThrowOut, kThrowOut),
                           SimRandom::getRange(kThrowUpLow, kThrowUpHigh));
    const Point3F tumble(SimRandom::getRange(-kTumble, kTumble),
                         SimRandom::getRange(-kTumble, kTumble),
                         SimRandom::getRange(-kTumble, kTumble));
    if (create(at, velocity, tumble)) ++made;
  }
  return made;
}

GroundDebris* GroundDebris::create(const Point3F& position, const Point3F& velocity,
                                   const Point3F& angularVelocity) {
  if (!world_) return nullptr;
  return new GroundDebris(position, velocity, angularVelocity);
}

GroundDebris::GroundDebris(const Point3F& position, const Point3F& velocity,
                           const Point3F& angularVelocity)
    : DamageableEntity(kClassGroundDebris, kDebrisType, 0, 0) {
  world_->add(this);
  setPosition(position);
  body_.position = position;
  body_.velocity = velocity;
  body_.angularVelocity = angularVelocity;
  body_.boxMin.set(-kHalfSize, -kHalfSize, -kHalfSize);
  body_.boxMax.set(kHalfSize, kHalfSize, kHalfSize);
  body_.radius = kHalfSize * 1.7320508f;
  display_ = world::makeShapeDisplay();
  if (display_ && display_->loadShape(kShapeName)) {
    display_->startAnimation();
    display_->setPosition(position);
    display_->getBounds(body_.boxMin, body_.boxMax);
    body_.radius = display_->getRadius();
  } else {
    display_.reset();
  }
}

GroundDebris::~GroundDebris() = default;

bool GroundDebris::step(float dt) {
  if (!body_.atRest) {
    body_.step(groundHeightAt(body_.position), dt);
    setPosition(body_.position);
    setRotation(body_.rotation);
  }
  age_ += dt;
  // At rest the piece burns: a fire of the damage code and a column of smoke.
  if (body_.atRest && !burning_) {
    burning_ = true;
    Fire::create(kWreckFire, body_.position, kSmokeSeconds, this);
    ENSmokeBall::create(kBlackSmoke, body_.position, Point3F(0.0f, 0.0f, 10.0f), kSmokeSeconds,
                        0.0f);
  }
  if (display_) {
    display_->setPosition(body_.position);
    display_->setRotation(body_.rotation);
    display_->advanceAnimation(dt);
    display_->update(dt);
  }
  return age_ >= kMaxAge;
}

void GroundDebris::queueForRender() {
  if (display_) display_->queueForRender();
}

void GroundDebris::updateAll(bool paused, float dt) {
  world::updateEffectClass<GroundDebris>(world_, kClassGroundDebris, paused, dt);
}

void GroundDebris::deleteAll() {
  world::deleteEffectClass<GroundDebris>(world_, kClassGroundDebris);
}
