#include "world/effects/ENDebris.h"

#include "Core/code/FixedBlockPool.h"
#include "world/database/EntityWorld.h"
#include "world/effects/EffectClass.h"
#include "world/maths/TerrainProbe.h"

namespace {

constexpr size_t kPoolBlocks = 20;
constexpr size_t kPoolGrowth = 10;
constexpr uint8_t kDebrisType = 9;

std::unique_ptr<FixedBlockPool>& pool() {
  static std::unique_ptr<FixedBlockPool> pieces;
  return pieces;
}

}  // namespace

void* ENDebris::operator new(size_t size) noexcept {
  if (size != sizeof(ENDebris)) return nullptr;
  if (!pool()) {
    pool() = std::make_unique<FixedBlockPool>(kPoolBlocks, kPoolGrowth, sizeof(ENDebris));
  }
  return pool()->alloc();
}

void ENDebris::operator delete(void* block) noexcept {
  if (block && pool()) pool()->free(block);
}

ENDebris* ENDebris::create(std::unique_ptr<world::ShapeDisplay> piece, const Point3F& position,
                           const Point3F& rotation, const Point3F& angularVelocity,
                           const Point3F& velocity) {
  if (!world_ || !piece) return nullptr;
  return new ENDebris(std::move(piece), position, rotation, angularVelocity, velocity);
}

ENDebris::ENDebris(std::unique_ptr<world::ShapeDisplay> piece, const Point3F& position,
                   const Point3F& rotation, const Point3F& angularVelocity, const Point3F& velocity)
    : Entity(kClassDebris, kDebrisType, 0, 0), display_(std::move(piece)) {
  world_->add(this);
  ++liveCount_;
  setPosition(position);
  setRotation(rotation);
  body_.position = position;
  body_.rotation = rotation;
  body_.velocity = velocity;
  body_.angularVelocity = angularVelocity;
  body_.acceleration.set(0.0f, 0.0f, 0.0f);
  body_.boxMin.set(0.0f, 0.0f, 0.0f);
  body_.boxMax.set(0.0f, 0.0f, 0.0f);
  display_->getBounds(body_.boxMin, body_.boxMax);
  body_.radius = display_->getRadius();
}

ENDebris::~ENDebris() {
  if (liveCount_ > 0) --liveCount_;
}

bool ENDebris::step(float dt) {
  body_.step(groundHeightAt(body_.position), dt);
  age_ += dt;
  setPosition(body_.position);
  setRotation(body_.rotation);
  display_->setPosition(body_.position);
  display_->setRotation(body_.rotation);
  return age_ >= kMaxAge || body_.atRest;
}

void ENDebris::queueForRender() {
  if (liveCount_ < kDrawLimit) display_->queueForRender();
}

void ENDebris::updateAll(bool paused, float dt) {
  world::updateEffectClass<ENDebris>(world_, kClassDebris, paused, dt);
}

void ENDebris::deleteAll() {
  world::deleteEffectClass<ENDebris>(world_, kClassDebris);
  releasePool();
}

void ENDebris::releasePool() {
  world::forceOutEffectClass<ENDebris>(world_, kClassDebris);
  pool().reset();
}
