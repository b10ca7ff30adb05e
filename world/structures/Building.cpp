#include "world/structures/Building.h"

#include "world/database/EntityWorld.h"
#include "world/display/Viewer.h"

namespace {

constexpr float kVisibleRange = 1000000.0f;
constexpr const char* kDefaultShape = "building01-01.qzs";

struct TypeShape {
  uint32_t type;
  const char* name;
};

constexpr TypeShape kShapes[] = {
    {4, "CblDrumEmpty.QZS"}, {6, "FuelTwr.QZS"},    {8, "1SBlarge.QZS"},    {9, "2SBlarge.QZS"},
    {11, "MSQlarge.QZS"},    {15, "PYDlarge.qzs"},  {16, "50galStack.QZS"}, {27, "RailStn.QZS"},
    {28, "1SBsmall.QZS"},    {29, "MSQsmall.QZS"},  {31, "crates.QZS"},     {32, "PYDlarge.qzs"},
    {33, "50galOilDrm.QZS"}, {38, "Twell.QZS"},     {39, "H2Otwr.QZS"},     {50, "LgTent.QZS"},
    {55, "tent.QZS"},        {59, "landstrip.qzs"},
};

}  // namespace

const char* Building::shapeName(uint32_t type) {
  if (type >= uint32_t(kShapeTypes)) return nullptr;
  for (const TypeShape& s : kShapes) {
    if (s.type == type) return s.name;
  }
  return kDefaultShape;
}

Building::Building(uint8_t type, uint8_t variant, uint32_t id)
    : DamageableEntity(kClassBuildings, type, variant, id) {
  setCondition(0);
}

Building::~Building() { setDisplay(nullptr); }

// The shape is made on the first frame; a building whose shape cannot be
// had is never drawn nor updated (its visible range stays 0).
void Building::frame(bool paused, float dt) {
  if (!prepared_) {
    prepared_ = true;
    const char* name = shapeName(getType());
    shape_ = world::makeShapeDisplay();
    if (shape_ && name && shape_->loadShape(name)) {
      shape_->setPosition(*getPosition());
      shape_->setRotation(*getRotation());
      setDisplay(shape_.get());
      visibleRange_ = kVisibleRange * kVisibleRange;
    } else {
      shape_.reset();
    }
  }
  viewerDistance_ = world::viewerDistanceSq(*getPosition());
  if (viewerDistance_ > visibleRange_) return;
  if (!paused) {
    if (updateTimer_.isExpired() || wasHit()) {
      updateTimer_.arm(0.0f);
      if (wasHit()) raiseAlert(1.0f, 1.0f);
    }
    updateAlert(dt);
    update(dt);
  }
  if (shape_) shape_->queueForRender();
}

void Building::updateAll(bool paused, float dt) {
  if (!world_ || world_->getClassCount(kClassBuildings) == 0) return;
  WorldIterator* it = world_->acquireIterator();
  it->selectClass(kClassBuildings);
  for (Entity* e = it->first(); e; e = it->next()) static_cast<Building*>(e)->frame(paused, dt);
  world_->releaseIterator(it);
}

void Building::deleteAll() {
  if (!world_) return;
  while (Entity* e = world_->getClassHead(kClassBuildings)) delete static_cast<Building*>(e);
}
