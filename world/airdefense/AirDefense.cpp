#include "world/airdefense/AirDefense.h"

#include <vector>

#include "world/airdefense/AirTargeting.h"
#include "world/airdefense/FlakShells.h"
#include "world/database/EntityWorld.h"
#include "world/display/Viewer.h"
#include "world/entity/ObjectClass.h"
#include "world/landmarks/ClassMembers.h"
#include "world/landmarks/LandmarkObjectItem.h"
#include "world/link/WorldNetLink.h"
#include "world/maths/SimRandom.h"

namespace {

EntityWorld* airDefenseWorld = nullptr;

constexpr char kShapeName[] = "sphynx.qzs";
constexpr float kVisibleRange = 1000000.0f;
constexpr float kAlarmPostRange = 8046.72f;  // 5 miles
constexpr uint32_t kAlarmSound = 13;

std::vector<AirDefense*> everyUnit() {
  return classMembers<AirDefense>(airDefenseWorld, kClassAirDefense);
}

}  // namespace

AirDefense::AirDefense(uint8_t type, uint8_t variant, uint32_t id)
    : DamageableEntity(kClassAirDefense, type, variant, id), gun_(this) {
  setCondition(0);
  if (type == kAlarmPost && groundGunsMayFire()) alarmSound_ = kAlarmSound;
  setSoundA(alarmSound_, false);
}

AirDefense::~AirDefense() {
  display_.reset();
  gun_.releaseTarget();
}

void AirDefense::setWorld(EntityWorld* world) {
  airDefenseWorld = world;
  IADSEntity::setWorld(world);
  setGroundObjectMaker(kClassAirDefense, world ? make : nullptr);
}
EntityWorld* AirDefense::getWorld() { return airDefenseWorld; }

DamageableEntity* AirDefense::make(uint8_t type, uint8_t variant, uint32_t id) {
  return new AirDefense(type, variant, id);
}

void AirDefense::updateAll(bool paused, float dt) {
  for (AirDefense* unit : everyUnit()) unit->frame(paused, dt);
}

void AirDefense::deleteAll() {
  for (AirDefense* unit : everyUnit()) delete unit;
}

void AirDefense::prepare() {
  prepared_ = true;
  display_ = world::makeShapeDisplay();
  if (!display_) return;
  display_->loadShape(kShapeName);
  display_->setPosition(*getPosition());
  display_->setRotation(*getRotation());
  visibleRangeSq_ = kVisibleRange * kVisibleRange;
}

void AirDefense::frame(bool paused, float dt) {
  if (!prepared_) prepare();
  viewerDistanceSq_ = world::viewerDistanceSq(*getPosition());
  if (!paused) think(dt);
  if (display_ && viewerDistanceSq_ <= visibleRangeSq_) display_->queueForRender();
}

void AirDefense::think(float dt) {
  const bool alarmPost = getType() == kAlarmPost;
  if (getCondition() >= 2) {
    setSoundA(alarmSound_, false);
    updateAlert(0.0f);  // stops a playing voice; no time passes for the alert
    DamageableEntity::update(dt);
    return;
  }
  if (alarmCheck_ > 0.0f) alarmCheck_ -= dt;
  if ((wasHit() || alarmCheck_ <= 0.0f) && airDefenseWorld) {
    if (hasTargetInRange(*airDefenseWorld, *this, alarmPost ? kAlarmPostRange : kFlakRange))
      raiseAlert(0.25f, alarmPost ? 0.25f : 0.5f);
    const float m = 60.0f - 45.0f * getReactionSkill();
    alarmCheck_ = SimRandom::getRange(0.5f * m, m);
  }
  if (alarmPost) {
    setSoundA(alarmSound_, isChainAlerted());
  } else if (isChainAlerted() && airDefenseWorld && groundFireOn()) {
    gun_.step(*airDefenseWorld, *this, dt, {getGunnerySkill(), getReactionSkill()},
              world::viewerDistanceSq);
  }
  updateAlert(dt);
  DamageableEntity::update(dt);
}
