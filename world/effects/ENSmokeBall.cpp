#include "world/effects/ENSmokeBall.h"

#include <new>

#include "world/database/EntityWorld.h"
#include "world/effects/AnimatedShape.h"
#include "world/effects/EffectClass.h"
#include "world/effects/EffectKinds.h"
#include "world/maths/SimUnits.h"

ENSmokeBall* ENSmokeBall::create(int kind, const Point3F& position, const Point3F& velocityFeet,
                                 float lifetime, float extra) {
  if (!world_ || !world::smokeShape(kind)) return nullptr;
  return new (std::nothrow) ENSmokeBall(kind, position, velocityFeet, lifetime, extra);
}

ENSmokeBall::ENSmokeBall(int kind, const Point3F& position, const Point3F& velocityFeet,
                         float lifetime, float extra)
    : Entity(kClassSmoke, uint8_t(kind), 0, 0),
      velocity_(velocityFeet * kFeetToMetres),
      lifetime_(lifetime),
      extra_(extra) {
  display_ = world::makeAnimatedShape(world::smokeShape(kind));
  setPosition(position);
  if (display_) display_->setPosition(position);
  world_->add(this);
}

ENSmokeBall::~ENSmokeBall() = default;

bool ENSmokeBall::step(float dt) {
  if (!display_) return true;
  if (display_->hasAnimation() && !display_->animationLoops()) {
    if (world::animationEnded(*display_)) return true;
  } else {
    age_ += dt;
    if (age_ >= lifetime_) return true;
  }
  world::driftAnimatedShape(*this, *display_, velocity_, dt);
  return false;
}

void ENSmokeBall::queueForRender() {
  if (display_) display_->queueForRender();
}

void ENSmokeBall::updateAll(bool paused, float dt) {
  world::updateEffectClass<ENSmokeBall>(world_, kClassSmoke, paused, dt);
}

void ENSmokeBall::deleteAll() { world::deleteEffectClass<ENSmokeBall>(world_, kClassSmoke); }
