#include "world/effects/ENFX.h"

#include <cmath>
#include <new>

#include "world/database/EntityWorld.h"
#include "world/effects/EffectClass.h"
#include "world/maths/TerrainProbe.h"

namespace {

constexpr int32_t kRectSize = 64;
constexpr uint8_t kDestroyedCondition = 3;

}  // namespace

ENFX* ENFX::create(int kind, float size, const Point3F& position, Point3F rotation, bool onGround) {
  if (!world_) return nullptr;
  return new (std::nothrow) ENFX(kind, size, position, rotation, onGround);
}

ENFX::ENFX(int kind, float size, Point3F position, Point3F rotation, bool onGround)
    : Entity(kClassBlastEffects, uint8_t(kind), 0, 0), size_(size), onGround_(onGround) {
  display_ = world::makeRectDisplay();
  if (display_) {
    display_->moveCorners(kRectSize, kRectSize);
    display_->loadBitmap("blastrng.bmp");
  }
  if (onGround) {
    const Point3F n = groundNormalAt(position);
    rotation.x = std::atan2(-n.y, n.z);
    rotation.y = std::atan2(n.x, n.z);
    position.z = groundHeightAt(position);
    position += n;  // a metre clear of the ground
  }
  setPosition(position);
  setRotation(rotation);
  setCondition(kDestroyedCondition);
  if (display_) {
    display_->changeFlags(world::kDisplayNoDistanceLimit,
                          world::kDisplayLit | world::kDisplayNoShadow);
    display_->setPlacement(position, rotation);
  }
  world_->add(this);
}

ENFX::~ENFX() = default;

// In single precision ten increments of 0.1 pass 1.0: the ring shows the
// fractions 0.1 to 0.9 and is finished at its tenth increment.
bool ENFX::step(float dt) {
  if (display_) display_->setPlacement(*getPosition(), *getRotation());
  timer_ += dt;
  if (timer_ > interval_) {
    timer_ = 0.0f;
    fraction_ += increment_;
  }
  if (fraction_ > 1.0f) return true;
  if (display_) {
    display_->setIntensity(uint8_t(255.0f * fraction_));
    const auto corner = int32_t(size_ * fraction_);
    display_->moveCorners(corner, corner);
  }
  return false;
}

void ENFX::queueForRender() {
  if (display_) display_->queueForRender();
}

void ENFX::updateAll(bool paused, float dt) {
  world::updateEffectClass<ENFX>(world_, kClassBlastEffects, paused, dt);
}

void ENFX::deleteAll() { world::deleteEffectClass<ENFX>(world_, kClassBlastEffects); }
