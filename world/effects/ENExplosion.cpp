#include "world/effects/ENExplosion.h"

#include <new>

#include "services/sound/Sound.h"
#include "world/database/EntityWorld.h"
#include "world/effects/AnimatedShape.h"
#include "world/effects/ENFX.h"
#include "world/effects/ENSmokeBall.h"
#include "world/effects/EffectClass.h"
#include "world/effects/EffectKinds.h"
#include "world/maths/SimRandom.h"
#include "world/maths/SimUnits.h"

namespace {

constexpr int kBlastRingKind = 2;
constexpr int kLastGroundExplosion = 5;  // kinds up to this lay their rings on the ground
constexpr float kEndSmokeRiseFeet = 30.0f;

}  // namespace

ENExplosion* ENExplosion::create(int kind, const Point3F& position, const Point3F& velocityFeet) {
  if (!world_ || !world::explosionKind(kind)) return nullptr;
  return new (std::nothrow) ENExplosion(kind, position, velocityFeet);
}

ENExplosion::ENExplosion(int kind, const Point3F& position, const Point3F& velocityFeet)
    : Entity(kClassExplosions, uint8_t(kind), 0, 0) {
  const world::ExplosionKindRow& row = *world::explosionKind(kind);
  display_ = world::makeAnimatedShape(row.shape);
  setPosition(position);
  if (display_) display_->setPosition(position);
  velocity_ = velocityFeet * kFeetToMetres;
  world_->add(this);
  const uint32_t sound = row.randomSound
                             ? uint32_t(SimRandom::getInt(int(row.sound), int(row.soundUpper)))
                             : row.sound;
  if (sound != 0) sfxPlayAt(sound, position);
  if (row.ringSize != 0) {
    ENFX::create(kBlastRingKind, float(row.ringSize), position, Point3F{0.0f, 0.0f, 0.0f},
                 kind <= kLastGroundExplosion);
  }
}

ENExplosion::~ENExplosion() = default;

// Port decision: a shape without an animation counts as one that has run
// to its end, so an explosion never stays for good.
bool ENExplosion::step(float dt) {
  if (!display_) return true;
  if (!display_->hasAnimation() || world::animationEnded(*display_)) {
    const world::ExplosionKindRow& row = *world::explosionKind(getType());
    if (row.endSmoke != world::kNoSmoke) {
      ENSmokeBall::create(row.endSmoke, *getPosition(), Point3F{0.0f, 0.0f, kEndSmokeRiseFeet},
                          row.endSmokeLifetime, row.endSmokeExtra);
    }
    return true;
  }
  world::driftAnimatedShape(*this, *display_, velocity_, dt);
  return false;
}

void ENExplosion::queueForRender() {
  if (display_) display_->queueForRender();
}

void ENExplosion::updateAll(bool paused, float dt) {
  world::updateEffectClass<ENExplosion>(world_, kClassExplosions, paused, dt);
}

void ENExplosion::deleteAll() { world::deleteEffectClass<ENExplosion>(world_, kClassExplosions); }
