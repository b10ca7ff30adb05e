#include "world/effects/Fire.h"

#include <memory>

#include "Core/code/FixedBlockPool.h"
#include "services/sound/Sound.h"
#include "world/database/EntityWorld.h"
#include "world/effects/EffectClass.h"

namespace {

constexpr size_t kPoolBlocks = 20;
constexpr size_t kPoolGrowth = 10;

std::unique_ptr<FixedBlockPool>& pool() {
  static std::unique_ptr<FixedBlockPool> fires;
  return fires;
}

}  // namespace

void* Fire::operator new(size_t size) noexcept {
  if (size != sizeof(Fire)) return nullptr;
  if (!pool()) pool() = std::make_unique<FixedBlockPool>(kPoolBlocks, kPoolGrowth, sizeof(Fire));
  return pool()->alloc();
}

void Fire::operator delete(void* block) noexcept {
  if (block && pool()) pool()->free(block);
}

// The position, duration and owner are not kept: a fire made by the damage
// code never shows and holds no one.
Fire* Fire::create(int kind, const Point3F&, float, Entity*) {
  if (!world_) return nullptr;
  return new Fire(kind);
}

Fire::Fire(int kind) : Entity(kClassFire, uint8_t(kind), 0, 0) { world_->add(this); }

Fire::~Fire() {
  if (owner_) owner_->releaseReference(this);
  if (voice_ != 0) {
    sfxStop(voice_);
    sfxRelease(&voice_);
  }
}

bool Fire::step(float) { return true; }

void Fire::updateAll(bool paused, float dt) {
  world::updateEffectClass<Fire>(world_, kClassFire, paused, dt);
}

void Fire::deleteAll() {
  world::deleteEffectClass<Fire>(world_, kClassFire);
  releasePool();
}

void Fire::releasePool() {
  world::forceOutEffectClass<Fire>(world_, kClassFire);
  pool().reset();
}
