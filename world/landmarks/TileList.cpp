#include "world/landmarks/TileList.h"

#include <vector>

#include "world/database/EntityWorld.h"
#include "world/display/Viewer.h"
#include "world/entity/ObjectClass.h"
#include "world/landmarks/ClassMembers.h"
#include "world/landmarks/Landmark.h"
#include "world/landmarks/LandmarkObjectItem.h"
#include "world/landmarks/LandmarkObjectSet.h"

namespace {

EntityWorld* tileWorld = nullptr;

std::vector<TileList*> everyTile() { return classMembers<TileList>(tileWorld, kClassCityTiles); }

}  // namespace

TileList::TileList(uint8_t type, uint8_t variant, uint32_t id)
    : DamageableEntity(kClassCityTiles, type, variant, id) {
  setCondition(0);
}

TileList::~TileList() { set_.reset(); }

void TileList::setWorld(EntityWorld* world) {
  tileWorld = world;
  IADSEntity::setWorld(world);
  setGroundObjectMaker(kClassCityTiles, world ? make : nullptr);
}

DamageableEntity* TileList::make(uint8_t type, uint8_t variant, uint32_t id) {
  return new TileList(type, variant, id);
}

void TileList::updateAll(bool, float dt) {
  constexpr float kRangeSq = kActivationRange * kActivationRange;
  for (TileList* tile : everyTile()) {
    tile->updateAlert(dt);
    tile->makeSet().update(kRangeSq, dt, world::viewerDistanceSq(*tile->getPosition()));
  }
}

void TileList::deleteAll() {
  for (TileList* tile : everyTile()) delete tile;
}

LandmarkObjectSet& TileList::makeSet() {
  if (!set_) set_ = std::make_unique<LandmarkObjectSet>(*this, Landmark::objectCounter());
  return *set_;
}

void TileList::takeSetDamage() {
  setDamage(set_->lastDamageFraction() * getStrength());
  updateCondition(true);
}

std::unique_ptr<DamageStateBlob> TileList::getDamageState() {
  if (!set_) return nullptr;
  std::unique_ptr<DamageStateBlob> state = set_->getDamageState();
  takeSetDamage();
  return state;
}

void TileList::setDamageState(const DamageStateBlob* blob) {
  if (!blob) return;
  makeSet().setDamageState(blob);
  takeSetDamage();
}
