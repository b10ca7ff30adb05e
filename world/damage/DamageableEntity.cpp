#include "world/damage/DamageableEntity.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Core/code/Matrix.h"
#include "world/damage/ATOTarget.h"
#include "world/damage/GroundDebris.h"
#include "world/database/EntityWorld.h"
#include "world/effects/ENExplosion.h"
#include "world/effects/Fire.h"
#include "world/link/WorldNetLink.h"
#include "world/maths/SimRandom.h"
#include "world/maths/SimUnits.h"
#include "world/projectiles/Projectile.h"
#include "world/tables/ObjectTypeTable.h"

namespace {

constexpr float kSmallFireFraction = 0.15f;
constexpr float kHalfFraction = 0.5f;
constexpr float kHoldFraction = 0.9f;  // a burning object is held here until its fire is out
constexpr float kReportStep = 0.1f;
constexpr float kSmallFireSeconds = 45.0f;
constexpr float kBigFireSeconds = 90.0f;
constexpr float kHitFireSeconds = 5.0f;
constexpr float kFireHeightShare = 0.75f;
constexpr uint8_t kDestroyedCondition = 3;
constexpr int kHitSparks = 8;
constexpr float kHitEnergyShare = 0.2f;

TargetDamageSender* damageSender = nullptr;

uint8_t conditionOf(float fraction) {
  if (fraction > 0.75f) return 3;
  if (fraction > 0.5f) return 2;
  if (fraction > 0.25f) return 1;
  return 0;
}

}  // namespace

DamageableEntity::DamageableEntity(uint32_t objectClass, uint8_t type, uint8_t variant, uint32_t id)
    : IADSEntity(objectClass, type, variant, id) {
  typeIndex_ = ObjectTypeTable::findIndex(objectClass, type);
  const ObjectTypeEntry* row = ObjectTypeTable::getEntry(typeIndex_);
  if (!row) return;
  boxMin_.set(row->hitMin[0], row->hitMin[1], row->hitMin[2]);
  boxMax_.set(row->hitMax[0], row->hitMax[1], row->hitMax[2]);
  strength_ = std::max(ObjectTypeTable::getDamage(objectClass, type), 1.0f);
  flammable_ = row->flamable;
}

DamageableEntity::~DamageableEntity() = default;

void DamageableEntity::setDamageSender(TargetDamageSender* sender) { damageSender = sender; }

float DamageableEntity::damageFraction(bool sinceHighest) const {
  if (!sinceHighest) return damage_ / strength_;
  return highestDamage_ <= damage_ ? (damage_ - highestDamage_) / strength_ : 0.0f;
}

void DamageableEntity::setDamageFraction(float fraction, int32_t shooterPilotId) {
  const float target = strength_ * fraction;
  if (target == damage_) return;
  if (shooterPilotId != kNoShooter) lastShooter_ = shooterPilotId;
  applyDamage(target - damage_, nullptr, kDirectDamage);
}

IADSEntity* DamageableEntity::chainTop() {
  IADSEntity* unit = this;
  while (unit->getParent()) unit = unit->getParent();
  return unit;
}

void DamageableEntity::refreshFeetFrame() {
  if (frameValid_ && !mobile_) return;
  feet_ = *getPosition() * kMetresToFeet;
  if (!frameValid_ && !fullRotation_) {
    headingSin_ = std::sin(getRotation()->z);
    headingCos_ = std::cos(getRotation()->z);
  }
  frameValid_ = true;
}

float DamageableEntity::partHeight() const {
  const ObjectTypeEntry* part = ObjectTypeTable::getEntry(ObjectTypeTable::nextSameKey(typeIndex_));
  return part ? part->hitMax[2] : boxMax_.z;
}

void DamageableEntity::randomPointOnObject(Point3F& out) const {
  Point3F lo = boxMin_, hi = boxMax_;
  const int32_t firstPart = ObjectTypeTable::nextSameKey(typeIndex_);
  if (firstPart >= 0) {
    int32_t parts = 0;
    for (int32_t i = firstPart; i >= 0; i = ObjectTypeTable::nextSameKey(i)) ++parts;
    int32_t chosen = firstPart;
    for (int32_t pick = SimRandom::getInt(0, parts - 1); pick > 0; --pick) {
      chosen = ObjectTypeTable::nextSameKey(chosen);
    }
    const ObjectTypeEntry* row = ObjectTypeTable::getEntry(chosen);
    lo.set(row->hitMin[0], row->hitMin[1], row->hitMin[2]);
    hi.set(row->hitMax[0], row->hitMax[1], row->hitMax[2]);
  }
  out = *getPosition();
  out.x += SimRandom::getRange(lo.x * 0.5f, hi.x * 0.5f) * kFeetToMetres;
  out.y += SimRandom::getRange(lo.y * 0.5f, hi.y * 0.5f) * kFeetToMetres;
}

bool DamageableEntity::segmentHitShape(const Point3F& startFeet, const Point3F& endFeet, float dt,
                                       float energy, int32_t kind) {
  if (energy == 0.0f || !display_) return false;
  world::ShapeHit hit;
  if (!display_->lineTest(startFeet * kFeetToMetres, endFeet * kFeetToMetres, hit)) return false;
  display_->addBulletHole(hit.node, hit.point, hit.normal);
  Point3F world;
  transformPoint(hit.point + hit.normal, getObjectToWorld(), world);
  applyDamage(energy * kHitEnergyShare / dt, &world, kind);
  return true;
}

bool DamageableEntity::segmentHitBox(const Point3F&, const Point3F&, const Point3F&, const Point3F&,
                                     Point3F&, float&) {
  return false;
}

std::unique_ptr<DamageStateBlob> DamageableEntity::getDamageState() {
  if (damage_ == 0.0f) return nullptr;
  return DamageStateBlob::ofFloat(damageFraction(false));
}

// A blob of any other size than the fraction's four bytes is ignored, and
// a fraction that is no number or lies outside 0..1 is not taken as it is.
void DamageableEntity::setDamageState(const DamageStateBlob* blob) {
  float fraction = 0.0f;
  if (!blob || !blob->readFloat(fraction) || std::isnan(fraction)) return;
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  damage_ = highestDamage_ = strength_ * fraction;
  updateCondition(true);
}

void DamageableEntity::update(float dt) {
  if (fireTimer_ > 0.0f) {
    fireTimer_ = std::max(fireTimer_ - dt, 0.0f);
    highestDamage_ = std::max(highestDamage_, damage_);
    updateCondition(true);
  }
  hitFlag_ = false;
}

void DamageableEntity::applyDamage(float amount, const Point3F* point, int32_t kind) {
  if (point && kind != kNoEffectKind) {
    if (!mobile_ && flammable_ != 0 && kind == kIncendiaryKind) {
      Fire::create(0, *point, kHitFireSeconds, this);
    } else {
      ENExplosion::create(kHitSparks, *point, Point3F{0.0f, 0.0f, 0.0f});
    }
  }
  highestDamage_ = std::max(highestDamage_, damage_);
  damage_ = std::min(damage_ + amount, strength_);
  const float f = damage_ / strength_;
  const float fh = highestDamage_ / strength_;
  if (flammable_ != 0) startFires(f, fh);
  if (f > kHoldFraction && fh <= kHoldFraction && fireTimer_ != 0.0f) {
    damage_ = kHoldFraction * strength_;
  }
  updateCondition(true);
  hitFlag_ = true;
}

// A fire that starts here ends the damage step: no hold is applied after it.
void DamageableEntity::startFires(float f, float fh) {
  Point3F p = *getPosition();
  if (f > kSmallFireFraction && f <= kHalfFraction && fireTimer_ == 0.0f) {
    fireTimer_ = kSmallFireSeconds;
    randomPointOnObject(p);
    p.z += partHeight() * kFireHeightShare * kFeetToMetres;
    Fire::create(1, p, kSmallFireSeconds, this);
  } else if (f > kHalfFraction && f <= kHoldFraction &&
             !(fh > kHalfFraction && fireTimer_ != 0.0f)) {
    fireTimer_ = kBigFireSeconds;
    p.z += kFeetToMetres + partHeight() * kFireHeightShare * kFeetToMetres;
    Fire::create(2, p, kBigFireSeconds, this);
  }
}

void DamageableEntity::updateCondition(bool report) {
  const uint8_t before = getCondition();
  const float f = damageFraction(false);
  setCondition(conditionOf(f));
  if (!report) return;
  // A building or vehicle destroyed now throws burning pieces of its wreck.
  if (before < kDestroyedCondition && getCondition() == kDestroyedCondition &&
      (getObjectClass() == kClassBuildings || getObjectClass() == kClassVehicles))
    GroundDebris::throwFrom(*this);
  const float fh = highestDamage_ / strength_;
  const bool crossed = fh < kHoldFraction && f >= kHoldFraction;
  if (getCondition() == before && f - lastReported_ < kReportStep && !crossed) return;
  lastReported_ = f;
  sendDamage(f);
  IADSEntity* top = chainTop();
  if (top == this) return;
  if (ATOTarget* target = top->asTarget()) target->checkDestroyed(this);
}

void DamageableEntity::sendDamage(float fraction) {
  if (isSinglePlayer() || !damageSender) return;
  if (lastShooter_ != kNoShooter && !isLocalPilotId(uint32_t(lastShooter_))) return;
  damageSender->send({uint16_t(uint32_t(lastShooter_) & 0xFFFF), getId(), uint8_t(getObjectClass()),
                      getType(), fraction, getCondition() == kDestroyedCondition, chainTop()});
}

bool DamageableEntity::isDamageableClass(uint32_t objectClass) {
  switch (objectClass) {
    case kClassVehicles:
    case kClassAirDefense:
    case kClassGroundForces:
    case kClassBuildings:
    case kClassCompanies:
    case kClassCityTiles:
    case kClassGroundDebris: return true;
    default: return false;
  }
}

bool DamageableEntity::receiveTargetDamage(EntityWorld* world, const uint8_t* message, size_t size,
                                           int32_t shooterPilotId) {
  constexpr size_t kFractionAt = 6, kIdAt = 10, kClassAt = 14, kTypeAt = 15;
  if (!world || !message || size <= kTypeAt) return false;
  float fraction = 0.0f;
  uint32_t id = 0;
  std::memcpy(&fraction, message + kFractionAt, sizeof fraction);
  std::memcpy(&id, message + kIdAt, sizeof id);
  const uint32_t objectClass = message[kClassAt];
  if (std::isnan(fraction) || !isDamageableClass(objectClass)) return false;
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  WorldQuery* query = world->acquireQuery();
  query->reset();
  query->addClass(objectClass);
  query->addType(message[kTypeAt] & 0x7F);
  query->setId(id);
  Entity* found = query->first();
  while (found && found->getType() != message[kTypeAt]) found = query->next();
  world->releaseQuery(query);
  if (!found) return false;
  auto* target = static_cast<DamageableEntity*>(found);
  if (shooterPilotId == kNoShooter || isLocalPilotId(uint32_t(shooterPilotId))) shooterPilotId = 0;
  target->setDamageFraction(fraction, shooterPilotId);
  target->updateCondition(false);
  if (fraction == 0.0f) {
    if (ATOTarget* top = target->chainTop()->asTarget()) top->checkRestored();
  }
  return true;
}
