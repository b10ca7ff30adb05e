// Network games, the aircraft's side: the status word of its state record,
// the end of the player's frame with its damage and shot reports, and
// another player's aircraft, dead-reckoned between the state records that
// arrive for it and damaged by the hits its own program reports.

#include <cmath>

#include "aircraft/cockpit/CockpitUpdate.h"
#include "aircraft/display/PlaneDisplay.h"
#include "aircraft/effects/SimEffects.h"
#include "aircraft/entity/Aircraft.h"
#include "aircraft/fm/FMAircraft.h"
#include "aircraft/gear/AC_Gear.h"
#include "aircraft/weapons/Gun.h"
#include "aircraft/weapons/WeaponStations.h"
#include "platform/Clock.h"
#include "records/GameMode.h"
#include "records/Pilot.h"
#include "records/PilotManager.h"
#include "records/RecordLinks.h"
#include "services/sound/Sound.h"
#include "world/link/WorldNetLink.h"
#include "world/maths/SimUnits.h"

namespace aircraft {
namespace {

constexpr float kStateTimeout = 2.0f;  // seconds without a state before the glide slows
constexpr float kGlideDecay = 0.98f;
constexpr float kWildSpeed = 800.0f;  // m/s: beyond it the state is taken as it is
constexpr float kRateGain = 2.0f;     // the turn toward a received attitude, per second
constexpr int kFireHoldFrames = 20, kDistantFireHoldFrames = 4;
constexpr float kShotReportSeconds = 4.0f;
constexpr uint32_t kMarkingGame = 2;  // "Dad ado Rizuze"
constexpr uint32_t kGunsMask = 1, kCannonMask = 2;
constexpr int kBombObject = 2;
constexpr int32_t kRemoteStoreSound = 8, kRocketLaunchSound = 5;
constexpr float kRemoteStoreMass = 0.1f;
constexpr int kHitExplosion = 8, kHitSmoke = 2;
constexpr float kHitSmokeRise = 80.0f, kHitSmokeLife = 0.5f;
constexpr float kRunningEngineRpm = 100.0f;

float normalizeOnce(float a) {
  if (a >= 360.0f) return a - 360.0f;
  if (a < 0.0f) return a + 360.0f;
  return a;
}

float foldDifference(float d) {
  if (d >= 180.0f) return d - 360.0f;
  if (d <= -180.0f) return d + 360.0f;
  return d;
}

bool outside(const Point3F& v, float limit) {
  return std::fabs(v.x) > limit || std::fabs(v.y) > limit || std::fabs(v.z) > limit;
}

// The forward axis (+y) of a rotation in radians (x pitch, z minus heading).
Point3F forwardOf(const Point3F& rotation) {
  const float heading = -rotation.z, pitch = rotation.x;
  return Point3F(std::sin(heading) * std::cos(pitch), std::cos(heading) * std::cos(pitch),
                 std::sin(pitch));
}

}  // namespace

uint16_t Aircraft::getNetStatusBits() const {
  uint16_t bits = 0;
  if (airshowSmoke_) bits |= kStatusSmoke;
  if (engineRunning_) bits |= kStatusEngine;
  if (armament_ && armament_->isFiring(0)) bits |= kStatusGunsFiring;
  if (armament_ && armament_->isFiring(1)) bits |= kStatusCannonFiring;
  if (gear_ && gear_->isDown()) bits |= kStatusGearDown;
  if (onGround_) bits |= kStatusOnGround;
  if (crashed_) bits |= kStatusCrashed;
  if (destroyed_) bits |= kStatusDestroyed;
  if (computeZoneChecksum() != getZoneChecksum()) bits |= kStatusDamageChanged;
  return bits;
}

void Aircraft::applyNetState(const RemoteState* record) {
  if (!record || isPlayerAircraft() || !flightModel_) return;
  const uint16_t bits = record->status;
  const bool respawned = destroyed_ && !(bits & kStatusDestroyed);
  if (armament_) {
    if (bits & kStatusGunsFiring)
      armament_->fire(kGunsMask, 1);
    else
      armament_->ceaseFire(kGunsMask);
    if (bits & kStatusCannonFiring)
      armament_->fire(kCannonMask, 1);
    else
      armament_->ceaseFire(kCannonMask);
  }
  if (gear_) gear_->setCommand((bits & kStatusGearDown) != 0);
  onGround_ = (bits & kStatusOnGround) != 0;
  crashed_ = (bits & kStatusCrashed) != 0;
  destroyed_ = (bits & kStatusDestroyed) != 0;
  remoteEngineFlags_[1] = (bits & kStatusEngineSmoke) != 0;
  remoteEngineFlags_[0] = (bits & kStatusEngineFire) != 0;

  remoteVelocity_ = record->velocity + (record->position - *getPosition());
  remoteTimer_.arm(kStateTimeout);
  const float* present = getOrientationDegrees();
  Point3F own(normalizeOnce(present[0]), normalizeOnce(present[1]), normalizeOnce(present[2]));
  const Point3F& wanted = record->orientation;
  remoteRates_ = Point3F(kRateGain * foldDifference(wanted.x - own.x),
                         kRateGain * foldDifference(wanted.y - own.y),
                         kRateGain * foldDifference(wanted.z - own.z));
  FMState& s = flightModel_->state();
  if (respawned || outside(remoteVelocity_, kWildSpeed)) {
    remoteVelocity_ = remoteRates_ = Point3F(0.0f, 0.0f, 0.0f);
    s.position = record->position;
    s.velocity = record->velocity;
    s.heading = wanted.x, s.pitch = wanted.y, s.bank = wanted.z;
    s.yawRate = s.pitchRate = s.rollRate = 0.0f;
    s.eulerRates = Point3F(0.0f, 0.0f, 0.0f);
    flightModel_->refreshRotations();
    own = wanted;  // the received attitude is taken whole
  }
  setOrientationDegrees(own.x, own.y, own.z);
  setPosition(s.position);
  display_->setPosition(s.position);
  display_->setTransform(*getRotation());

  justPlaced_ = true;
  fireHold_ = (bits & kStatusDistantPlane) ? kDistantFireHoldFrames : kFireHoldFrames;
  airshowSmoke_ = (bits & kStatusSmoke) != 0;
  engineRunning_ = (bits & kStatusEngine) != 0;
  const bool voice = sfxIsPlaying(engineVoice_);
  if (engineRunning_ && !voice) {
    s.engineRpm = kRunningEngineRpm;
    sfxRestart(engineVoice_);
  } else if (!engineRunning_ && voice) {
    s.engineRpm = 0.0f;
    sfxStop(engineVoice_);
  }
}

void Aircraft::deadReckon(float dt) {
  FMState& s = flightModel_->state();
  const Point3F p = *getPosition() + remoteVelocity_ * dt;
  const float* a = getOrientationDegrees();
  const float heading = a[0] + dt * remoteRates_.x, pitch = a[1] + dt * remoteRates_.y,
              roll = a[2] + dt * remoteRates_.z;
  setPosition(p);
  setOrientationDegrees(heading, pitch, roll);
  s.position = p;
  s.heading = normalizeOnce(heading), s.pitch = pitch, s.bank = roll;
  flightModel_->refreshRotations();
  if (remoteTimer_.isExpired()) remoteVelocity_ = remoteVelocity_ * kGlideDecay;
  display_->setPosition(s.position);
}

void Aircraft::countFireHold() {
  if (fireHold_ > 0) --fireHold_;
  if (fireHold_ > 0) return;
  if (armament_) armament_->ceaseFire(kGunsMask | kCannonMask);
  remoteEngineFlags_[0] = remoteEngineFlags_[1] = false;
}

void Aircraft::applyRemoteDamage(const RemoteDamage& damage) {
  const bool undamagedMark = (damage.zoneMask & kAllUndamagedMark) != 0;
  if (undamagedMark && !cockpit_) {
    resetDamage();
    return;
  }
  const bool changed = isDamageChanged();
  int next = 0;
  for (int zone = 0; zone < kRemoteDamageZones; ++zone) {
    if (!(damage.zoneMask & (1u << zone))) continue;
    if (next >= damage.count) break;  // a short message names no more zones
    const float fraction = float(damage.percent[next++]) * 0.01f;
    if (isZoneDefined(zone) && (undamagedMark || getZoneDamageFraction(zone) < fraction))
      setZoneDamageFraction(zone, fraction);
  }
  setDamageChanged(changed);
  justPlaced_ = true;
}

void Aircraft::applyRemoteHit(const RemoteHit& hit) {
  const Point3F point = *getPosition() + hit.offset;
  if (hit.owner != -1) {
    KVShell::Pilot* shooter = gamePilotList.FindPilot(uint32_t(hit.owner));
    if (shooter && !checkDestroyed(false)) setLastAttacker(shooter, plat::tickMs());
  }
  makeExplosionEffect(kHitExplosion, point, hit.velocity);
  makeSmokeBall(kHitSmoke, point, Point3F(0.0f, 0.0f, kHitSmokeRise), kHitSmokeLife);
}

void Aircraft::createRemoteProjectile(Aircraft& shooter, const RemoteShot& shot) {
  Round round;
  round.kind = shot.objectType == kBombObject ? kBombKind : kRocketKind;
  round.shooter = &shooter;
  round.position = shot.position;
  round.direction = forwardOf(shot.rotation);
  round.speed = shot.speed;
  round.baseVelocity = shot.baseVelocity;
  round.mass = kRemoteStoreMass;
  round.fuse = 0.0f;
  if (round.kind == kBombKind) round.sound = kRemoteStoreSound;
  emitRound(round);
  if (round.kind == kRocketKind) sfxPlayAt(kRocketLaunchSound, shot.position);
}

void Aircraft::finishPlayerFrame(float dt) {
  cockpit::updateCockpitSound(*this, dt);
  if (!records::isNetworkGame()) return;
  sendDamageState(true);
  reportShots();
}

// Every four seconds of game time, the local pilot's shots since the last
// report (and, in the marking game, a marked pilot's hits).
void Aircraft::reportShots() {
  if (shotReportDue_ == 0.0f) {
    shotReportDue_ = SimTimer::now() + kShotReportSeconds;
    return;
  }
  if (SimTimer::now() < shotReportDue_) return;
  shotReportDue_ += kShotReportSeconds;
  const KVShell::Pilot* local = records::localPilot();
  KVShell::Pilot* pilot = local ? gamePilotList.FindPilot(local->id) : nullptr;
  if (!pilot || pilot->shotsSinceReport == 0) return;
  const bool withHits = netGameType() == kMarkingGame && holdsMarking(pilot->id);
  netSendShotReport(pilot->id, pilot->shotsSinceReport, withHits ? pilot->airHits : 0,
                    withHits ? pilot->groundHits : 0);
  pilot->shotsSinceReport = 0;
  pilot->airHits = pilot->groundHits = 0;
}

}  // namespace aircraft
