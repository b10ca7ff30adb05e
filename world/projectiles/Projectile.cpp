#include "world/projectiles/Projectile.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Core/code/Matrix.h"
#include "Core/code/Plane.h"
#include "records/Pilot.h"
#include "records/RecordLog.h"
#include "services/sound/Sound.h"
#include "world/database/EntityWorld.h"
#include "world/display/Viewer.h"
#include "world/effects/ENExplosion.h"
#include "world/effects/ENSmokeBall.h"
#include "world/effects/EffectKinds.h"
#include "world/link/WorldNetLink.h"
#include "world/maths/Atmosphere.h"
#include "world/maths/SimAngles.h"
#include "world/maths/SimRandom.h"
#include "world/maths/SimUnits.h"
#include "world/maths/SimVectors.h"
#include "world/maths/TerrainProbe.h"
#include "world/projectiles/ProjectileTargets.h"

namespace {

constexpr float kGravity = 9.806635f;
constexpr float kSpinRate = 45.0f;  // degrees a second
constexpr float kSpinChance = 1.0f / 3.0f;
constexpr float kCeiling = 1000.0f;  // metres: below it the terrain is tested
constexpr float kFloor = 0.0f;
constexpr float kTrailInterval = 0.15f;
constexpr float kTrailLifetime = 0.0625f;
constexpr uint8_t kPlainLineIntensity = 200;
constexpr float kMinPitch = 0.5f, kMaxPitch = 2.0f;  // the sound's frequency scale
constexpr float kPitchPerFps = 1.0f / 1000.0f;
constexpr float kQuietSpeedFps = 75.0f;
constexpr float kVolumePerFps = 0.004651163f;

Point3F rotationOf(const EulerF& e) { return {e.x, e.y, e.z}; }

}  // namespace

Projectile* Projectile::fire(int32_t kind, Entity* shooter, const Point3F& position,
                             const Point3F& rotation, float speed, const Point3F& baseVelocity,
                             float mass) {
  const TMat3F turn(EulerF(rotation.x, rotation.y, rotation.z), Point3F{0.0f, 0.0f, 0.0f});
  Point3F direction;
  mulPointByRotation(Point3F{0.0f, 1.0f, 0.0f}, turn, direction);
  return fireAlong(kind, shooter, position, direction, speed, baseVelocity, mass);
}

Projectile* Projectile::fireAlong(int32_t kind, Entity* shooter, const Point3F& position,
                                  const Point3F& direction, float speed,
                                  const Point3F& baseVelocity, float mass) {
  const int32_t row = world::projectileRow(kind);
  if (row < 0) {
    records::logRecordError("projectile: no kind %d (kinds are 0 to 37)", int(kind));
    return nullptr;
  }
  if (!world_) return nullptr;
  return new (std::nothrow)
      Projectile(kind, row, shooter, position, direction, speed, baseVelocity, mass);
}

Projectile::Projectile(int32_t kind, int32_t row, Entity* shooter, const Point3F& position,
                       const Point3F& direction, float speed, const Point3F& baseVelocity,
                       float mass)
    : Entity(kClassProjectiles, uint8_t(kind), 0, 0),
      row_(row),
      mass_(mass),
      spinLeft_(SimRandom::getRange(0.0f, 1.0f) <= kSpinChance) {
  const ProjectileTargets* targets = projectileTargets();
  shooter_ = shooter;
  if (shooter_) {
    shooter_->addReference(this);
    shooterIsPlayer_ =
        shooter_->getObjectClass() == kClassAircraft && targets && targets->isPlayer(*shooter_);
  }
  countShot(0);
  const EulerF attitude = directionToAngles(position, position + direction, 0.0f);
  setVelocity(direction * speed + baseVelocity);
  const world::ProjectileRow& data = world::projectileRowData(row_);
  Point3F start = position;
  if (data.startOffset != 0.0f) start += direction * data.startOffset;
  setPosition(start);
  setRotation(rotationOf(attitude));
  previous_ = start;
  makeDisplay(rotationOf(attitude));
  world_->add(this);
}

Projectile::~Projectile() {
  if (voice_ != 0) {
    sfxStop(voice_);
    sfxRelease(&voice_);
  }
  if (shooter_) shooter_->releaseReference(this);
}

void Projectile::makeDisplay(const Point3F& rotation) {
  const world::ProjectileRow& data = world::projectileRowData(row_);
  if (data.display == world::kDisplayPoint || data.display == world::kDisplayTrail) {
    line_ = world::makeLineDisplay();
    if (line_) {
      if (data.name[0] == '\0') {
        line_->loadShape(nullptr);
        line_->setIntensity(kPlainLineIntensity);
      } else {
        line_->loadShape(data.name);
      }
      line_->setColor(data.color[0], data.color[1], data.color[2]);
      line_->setWidth(std::fabs(data.lineWidth));
      line_->setRotation(rotation);
    }
  } else if (data.display == world::kDisplayShape) {
    shape_ = world::makeShapeDisplay();
    if (shape_ && !shape_->loadShape(data.name)) shape_.reset();
    if (shape_) shape_->setRotation(rotation);
  }
  placeDisplay();
}

void Projectile::placeDisplay() {
  if (line_) {
    const bool trail = world::projectileRowData(row_).display == world::kDisplayTrail;
    line_->setEnds(*getPosition(), trail ? previous_ : *getPosition());
  }
  if (shape_) shape_->setPosition(*getPosition());
}

void Projectile::setBurstAltitude(float feet) { burstAltitude_ = feet * kFeetToMetres; }

void Projectile::setSound(uint32_t soundId) {
  if (voice_ != 0) {
    sfxStop(voice_);
    sfxRelease(&voice_);
  }
  voice_ = sfxPlay(soundId);
  if (voice_ == 0) return;
  sfxAttachToEntity(voice_, this);
  sfxSetOneShot(voice_, false);
}

int32_t Projectile::getShooterPilotId() const {
  const ProjectileTargets* targets = projectileTargets();
  if (!shooter_ || shooter_->getObjectClass() != kClassAircraft || !targets) return -1;
  return targets->pilotId(*shooter_);
}

void Projectile::advance(float seconds) {
  const int32_t parts = world::flightStepCount(seconds);
  const float part = seconds / float(parts);
  for (int32_t i = 0; i < parts; ++i) step(part);
}

void Projectile::advanceMotion(float seconds) {
  const int32_t parts = world::flightStepCount(seconds);
  const float part = seconds / float(parts);
  for (int32_t i = 0; i < parts; ++i) move(part);
}

void Projectile::move(float dt) {
  const world::ProjectileRow& data = world::projectileRowData(row_);
  previous_ = *getPosition();
  Point3F v = getVelocity();
  v.z -= dt * kGravity;
  float heading = headingDegrees(v.y, v.x);
  float pitch = pitchDegrees(v.z, std::sqrt(v.x * v.x + v.y * v.y));
  if (data.drag != 0.0f && mass_ > 0.0f) {
    const float speedFps = v.len() * kMetresToFeet;
    float mach = 0.0f;
    const float density = atmosphere(&mach, speedFps, getPosition()->z * kMetresToFeet);
    const ProjectileTargets* targets = projectileTargets();
    const float coefficient =
        targets ? float(targets->machCorrection(data.drag, mach, 1.0)) : data.drag;
    const float deceleration =
        std::fabs(0.5f * speedFps * speedFps * coefficient * density) / mass_;
    Point3F change;
    setPolar(change, -(deceleration * dt * kFeetToMetres), heading, pitch);
    v += change;
    heading = headingDegrees(v.y, v.x);
    pitch = pitchDegrees(v.z, std::sqrt(v.x * v.x + v.y * v.y));
  }
  setVelocity(v);
  setPosition(*getPosition() + v * dt);
  placeDisplay();
  const float rollNow = radToDegNormalized(getRotation()->y);
  const float roll = normalizeDegrees(rollNow + (spinLeft_ ? -dt : dt) * kSpinRate);
  const Point3F rotation{degToRad(pitch), degToRad(roll), degToRad(-heading)};
  setRotation(rotation);
  if (line_) line_->setRotation(rotation);
  if (shape_) shape_->setRotation(rotation);
}

void Projectile::detectGround(const Point3F& oldPosition, Point3F& impact) {
  const Point3F& now = *getPosition();
  nearGround_ = std::trunc(now.z) <= kCeiling;
  groundContact_ = std::trunc(now.z) <= kFloor;
  impact = oldPosition;
  if (!nearGround_ || groundContact_) return;
  terrainHeight_ = groundHeightAt(now);
  const Point3F ground{now.x, now.y, terrainHeight_};
  const Point3F n = groundNormalAt(now);
  const PlaneF plane(n, -dotProduct(n, ground));
  groundContact_ = intersectLinePlane(plane, oldPosition, now, &impact);
  if (!groundContact_) impact = oldPosition;
}

void Projectile::step(float dt) {
  if (lifetime_ <= 0.0f) return;
  lifetime_ = std::max(lifetime_ - dt, 0.0f);
  const Point3F old = *getPosition();
  if (damageScale_ <= 0.0f) {
    // A visual round ends on reaching the ground under it (or sea level).
    move(dt);
    if (old.z <= 0.0f ||
        (getPosition()->z <= kCeiling && getPosition()->z <= groundHeightAt(*getPosition()))) {
      lifetime_ = -1.0f;
    }
    return;
  }
  const Point3F oldFeet = old * kMetresToFeet;
  move(dt);
  Point3F impact;
  detectGround(old, impact);
  const float groundReference = std::trunc(terrainHeight_);
  const world::ProjectileRow& data = world::projectileRowData(row_);
  if (data.smoke != world::kNoSmokeTrail) {
    smokeTimer_ -= dt;
    if (smokeTimer_ < 0.0f) {
      smokeTimer_ = kTrailInterval;
      ENSmokeBall::create(data.smoke, *getPosition(), Point3F{0.0f, 0.0f, 0.0f}, kTrailLifetime,
                          0.0f);
    }
  }
  if (armingTime_ > 0.0f) armingTime_ -= dt;
  if (detonationTimer_ > 0.0f) detonationTimer_ -= dt;
  bool hit = hitAircraft(oldFeet, dt);
  if (!hit && nearGround_) hit = hitGroundObjects(oldFeet, dt);
  const bool inert = fuse_ < 0.0f || armingTime_ > 0.0f;
  if (hit) {
    if (inert) {
      lifetime_ = -1.0f;
    } else {
      detonate(impact);
    }
  } else if (detonationTimer_ <= 0.0f && armingTime_ <= 0.0f) {
    detonate(impact);
  } else if (groundContact_) {
    if (inert) {
      lifetime_ = -1.0f;
      ENExplosion::create(isWaterAt(impact) ? world::kExplosionSplash : world::kExplosionGroundHit,
                          impact, Point3F{0.0f, 0.0f, 0.0f});
    } else if (fuse_ > dt) {
      fuse_ -= dt;
    } else {
      detonate(impact);
    }
  } else if (burstAltitude_ >= 0.0f && armingTime_ <= 0.0f) {
    const float lo = std::min(groundReference, old.z), hi = std::max(groundReference, old.z);
    if (burstAltitude_ >= lo && burstAltitude_ <= hi) detonate(impact);
  }
}

void Projectile::detonate(const Point3F& impact) {
  lifetime_ = -1.0f;
  const world::ProjectileRow& data = world::projectileRowData(row_);
  if (data.explosion != world::kNoExplosion) {
    int32_t kind = data.explosion;
    if (groundContact_) {
      if (isWaterAt(impact)) {
        kind = world::kExplosionWater;
      } else if (kind == world::kExplosionAirSmall) {
        kind = world::kExplosionDirtSmall;
      } else if (kind == world::kExplosionAirMedium || kind == world::kExplosionAirRocket) {
        kind = world::kExplosionDirtBig;
      }
    }
    ENExplosion::create(kind, impact, Point3F{0.0f, 0.0f, 0.0f});
  }
  if (data.blastEnergy == 0.0f || !isResolvedLocally()) return;
  blastAircraft();
  blastGroundObjects();
}

bool Projectile::isResolvedLocally() const {
  if (isSinglePlayer() || !shooter_ || shooter_->getObjectClass() != kClassAircraft) return true;
  const int32_t pilot = getShooterPilotId();
  return pilot >= 0 && isLocalPilotId(uint32_t(pilot));
}

// Counter 0: the two shot counters; 1: air hits; 2: ground hits. Only a
// network game's pilot records count, and only gun rounds.
void Projectile::countShot(int counter) const {
  const ProjectileTargets* targets = projectileTargets();
  if (isSinglePlayer() || !shooter_ || shooter_->getObjectClass() != kClassAircraft ||
      !world::isGunRow(row_) || !targets) {
    return;
  }
  KVShell::Pilot* pilot = targets->pilotRecord(*shooter_);
  if (!pilot) return;
  if (counter == 0) {
    ++pilot->totalShots;
    ++pilot->shotsSinceReport;
  } else if (counter == 1) {
    ++pilot->airHits;
  } else {
    ++pilot->groundHits;
  }
}

bool Projectile::destroy() {
  if (voice_ != 0) {
    sfxStop(voice_);
    sfxRelease(&voice_);
    voice_ = 0;
  }
  if (!world_->remove(this, false)) return false;
  delete this;
  return true;
}

void Projectile::stepAll(float dt) {
  if (!world_ || world_->getClassCount(kClassProjectiles) == 0) return;
  WorldIterator* it = world_->acquireIterator();
  it->selectClass(kClassProjectiles);
  for (Entity* e = it->first(); e; e = it->next()) static_cast<Projectile*>(e)->step(dt);
  world_->releaseIterator(it);
}

void Projectile::updateAll(bool, float dt) {
  if (!world_ || world_->getClassCount(kClassProjectiles) == 0) return;
  constexpr float kFarSq = kFarFromViewer * kFarFromViewer;
  WorldIterator* it = world_->acquireIterator();
  it->selectClass(kClassProjectiles);
  for (Entity* e = it->first(); e;) {
    Entity* following = it->next();
    auto* p = static_cast<Projectile*>(e);
    e = following;
    if (p->lifetime_ < 0.0f ||
        (p->shooter_ && world::viewerDistanceSq(*p->shooter_->getPosition()) >= kFarSq)) {
      p->destroy();
      continue;
    }
    if (p->line_) {
      p->line_->update(dt);
      p->line_->queueForRender();
    }
    if (p->shape_) {
      p->shape_->update(dt);
      p->shape_->queueForRender();
    }
    if (p->voice_ != 0) {
      const float speedFps = p->getVelocity().len() * kMetresToFeet;
      sfxSetFrequencyScale(p->voice_, std::clamp(speedFps * kPitchPerFps, kMinPitch, kMaxPitch));
      const float volume = std::clamp((speedFps - kQuietSpeedFps) * kVolumePerFps, 0.0f, 1.0f);
      sfxSetVolume(p->voice_, 1.0f - volume);
      if (!sfxIsPlaying(p->voice_)) sfxRestart(p->voice_);
    }
    if (p->lifetime_ == 0.0f) p->lifetime_ = -1.0f;
  }
  world_->releaseIterator(it);
}

// At the end of a flight every projectile goes, held or not.
void Projectile::deleteAll() {
  if (!world_) return;
  while (Entity* e = world_->getClassHead(kClassProjectiles)) {
    auto* p = static_cast<Projectile*>(e);
    if (!p->destroy()) {
      world_->remove(p, true);
      delete p;
    }
  }
}
