#include "world/clouds/Cloud.h"

#include <new>
#include <vector>

#include "Core/code/FixedBlockPool.h"
#include "world/clouds/CloudSheet.h"
#include "world/database/EntityWorld.h"
#include "world/entity/ObjectClass.h"

namespace {

constexpr size_t kInitialBlocks = 20;
constexpr size_t kGrowthBlocks = 10;

EntityWorld* gWorld = nullptr;
FixedBlockPool* gPool = nullptr;
float gHighestAltitude = 0.0f;

std::vector<Cloud*> cloudsInWorld() {
  std::vector<Cloud*> clouds;
  if (!gWorld || !gWorld->getClassHead(kClassClouds)) return clouds;
  WorldIterator* it = gWorld->acquireIterator();
  it->selectClass(kClassClouds);
  for (Entity* e = it->first(); e; e = it->next()) clouds.push_back(static_cast<Cloud*>(e));
  gWorld->releaseIterator(it);
  return clouds;
}

}  // namespace

Cloud::Cloud(uint8_t type, const char* textureName, float altitude)
    : Entity(kClassClouds, type, 0, 0), altitude_(altitude) {
  if (type == kLayerType) sheet_ = new CloudSheet(textureName, altitude);
  if (gWorld) gWorld->add(this);
}

Cloud::~Cloud() = default;

void* Cloud::operator new(size_t size) noexcept {
  if (!gPool)
    gPool = new (std::nothrow) FixedBlockPool(kInitialBlocks, kGrowthBlocks, sizeof(Cloud));
  return gPool && size <= gPool->blockSize() ? gPool->alloc() : nullptr;
}

void Cloud::operator delete(void* block) {
  if (gPool) gPool->free(block);
}

void Cloud::destroy() {
  delete sheet_;
  sheet_ = nullptr;
  delete this;
}

void Cloud::setWorld(EntityWorld* world) {
  gWorld = world;
  gHighestAltitude = 0.0f;
}

EntityWorld* Cloud::getWorld() { return gWorld; }

Cloud* Cloud::addLayer(const char* textureName, float altitude) {
  if (altitude > gHighestAltitude) gHighestAltitude = altitude;
  auto* cloud = new Cloud(kLayerType, textureName, altitude);
  if (!cloud) return nullptr;
  cloud->setPosition(Point3F(0.0f, 0.0f, altitude));
  return cloud;
}

void Cloud::deleteLayers() {
  if (!gWorld) return;
  for (Cloud* cloud : cloudsInWorld())
    if (cloud->getType() == kLayerType && gWorld->remove(cloud, false)) cloud->destroy();
  gHighestAltitude = 0.0f;
}

// The pool goes with this, so every cloud leaves the world first, kept or
// not: one left linked would sit in freed memory.
void Cloud::deleteAll() {
  for (Cloud* cloud : cloudsInWorld()) {
    gWorld->remove(cloud, true);
    cloud->destroy();
  }
  delete gPool;
  gPool = nullptr;
  gWorld = nullptr;
}

void Cloud::updateAll(float) {}

float Cloud::getHighestLayerAltitude() { return gHighestAltitude; }
bool Cloud::hasPool() { return gPool != nullptr; }
