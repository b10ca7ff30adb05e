/*
 * Gives ground objects their alert state, their place in the world and two looping sounds.
 * raiseAlert starts a reaction delay in the first unit up the chain that is not yet alert;
 * updateAlert counts it down, sets the full alert when it runs out and lets that decay afterwards.
 * The world must be bound before an object is constructed, or it is not linked.
 */
#include "world/iads/IADSEntity.h"

#include <algorithm>

#include "services/prefs/FlightOptions.h"
#include "services/sound/Sound.h"
#include "world/database/EntityWorld.h"
#include "world/link/WorldNetLink.h"
#include "world/maths/SimRandom.h"

namespace {

constexpr float kFullGunnerySkill = 0.36f;
constexpr float kFullReactionSkill = 0.6f;
constexpr float kAlertRise = 10.0f;
constexpr float kReactionBase = 15.0f;
constexpr float kRunningReactionFactor = 0.9f;

// A full skill of 0.36 gives 0 at difficulty 0, 0.18 at 1 and 0.36 at the others.
float scaledSkill(float full) {
  switch (netDifficulty()) {
    case 0: return 0.0f;
    case 1: return full * 0.5f;
    default: return full;
  }
}

}  // namespace

IADSEntity::IADSEntity(uint32_t objectClass, uint8_t type, uint8_t variant, uint32_t id)
    : Entity(objectClass, type, variant, id) {
  if (world_) world_->add(this);
}

IADSEntity::~IADSEntity() {
  releaseSound(soundA_);
  releaseSound(soundB_);
  // The forced removal follows only when the plain one is refused, so no entry is left behind.
  if (isLinked() && world_ && !world_->remove(this, false)) world_->remove(this, true);
}

bool IADSEntity::groundFireOn() { return prefs::flightOptions().groundFire; }
float IADSEntity::getGunnerySkill() { return scaledSkill(kFullGunnerySkill); }
float IADSEntity::getReactionSkill() { return scaledSkill(kFullReactionSkill); }

void IADSEntity::startReaction(float factor) {
  if (reactionTimer_ <= 0.0f) {
    const float skillGap = 2.0f - getReactionSkill();
    // At skill 0 the gap is 2 and s is 60, so the delay is 60 to 120 seconds times the factor; at
    // skill 0.6 s is 29.4.
    const float s = kReactionBase * skillGap * skillGap;
    reactionTimer_ = SimRandom::getRange(s, 2.0f * s) * factor;
  } else {
    // Repeated alarms shorten a running delay by a tenth each instead of restarting it.
    reactionTimer_ *= kRunningReactionFactor;
  }
}

void IADSEntity::raiseAlert(float ownFactor, float parentFactor) {
  IADSEntity* unit = this;
  float factor = ownFactor;
  while (unit->isAlerted()) {
    unit->alert_ = std::min(unit->alert_ + kAlertRise, kMaxAlert);
    unit = unit->parent_;
    factor = parentFactor;
    // The whole chain is alert already, so no delay is started.
    if (!unit) return;
  }
  unit->startReaction(factor);
}

bool IADSEntity::isChainAlerted() const {
  for (const IADSEntity* unit = this; unit; unit = unit->parent_) {
    if (unit->isAlerted()) return true;
  }
  return false;
}

void IADSEntity::updateAlert(float dt) {
  if (reactionTimer_ >= 0.0f) {
    reactionTimer_ -= dt;
    // Falling below 0 both ends the delay and marks the timer idle, so from the next update the
    // alert loses 1 per second.
    if (reactionTimer_ < 0.0f) alert_ = kMaxAlert;
  } else if (alert_ > 0.0f) {
    alert_ = std::max(alert_ - dt, 0.0f);
  }
  updateSound(soundA_);
  updateSound(soundB_);
}

void IADSEntity::updateSound(LoopSound& sound) {
  if (sound.on && sound.id != 0) {
    // A voice that could not be had leaves 0 here, and the next update tries again.
    if (sound.voice == 0) {
      sound.voice = sfxPlay(sound.id);
      if (sound.voice != 0) {
        sfxSetOneShot(sound.voice, false);
        sfxAttachToEntity(sound.voice, this);
        sfxRestart(sound.voice);
      }
    } else if (!sfxIsPlaying(sound.voice)) {
      sfxRestart(sound.voice);
    }
  } else if (sound.voice != 0 && sfxIsPlaying(sound.voice)) {
    // The stopped voice is kept for a later restart; releaseSound gives it up.
    sfxStop(sound.voice);
  }
}

void IADSEntity::releaseSound(LoopSound& sound) {
  if (sound.voice == 0) return;
  sfxStop(sound.voice);
  sfxRelease(&sound.voice);
  sound.voice = 0;
}
