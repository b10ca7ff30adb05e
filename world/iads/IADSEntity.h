#pragma once
// The base of every ground object that belongs to an air-defence chain: a
// link to the unit above it, an alert level that rises when the unit is
// alarmed and decays afterwards, a reaction delay before an alarmed unit is
// fully alert, and two looping alarm or activity sounds. The constructor
// links the object into the world; the destructor unlinks it.

#include <cstdint>

#include "world/entity/Entity.h"

class ATOTarget;

class IADSEntity : public Entity {
 public:
  static constexpr float kMaxAlert = 60.0f;

  IADSEntity(uint32_t objectClass, uint8_t type, uint8_t variant, uint32_t id);
  ~IADSEntity() override;

  void setParent(IADSEntity* parent) { parent_ = parent; }
  IADSEntity* getParent() const { return parent_; }
  // The mission target this unit is, when it is one.
  virtual ATOTarget* asTarget() { return nullptr; }

  // Both scale with the game's difficulty: 0 none, 1 half, other full.
  // Whether the guns fire in this flight (a Fly Now flight may have them
  // hold their fire); the alerts and their sounds go on either way.
  static bool groundFireOn();
  static float getGunnerySkill();
  static float getReactionSkill();

  // Alarms this unit with its own factor, or its first unit up the chain
  // that is not yet alert with the parent factor (alert ones on the way
  // rise by 10 each).
  void raiseAlert(float ownFactor, float parentFactor);
  bool isAlerted() const { return alert_ > 0.0f; }
  bool isChainAlerted() const;
  void updateAlert(float dt);  // once a frame: the timers and the two sounds
  float getAlertLevel() const { return alert_; }
  float getReactionTimer() const { return reactionTimer_; }

  void setSoundA(uint32_t id, bool on) {
    soundA_.id = id;
    soundA_.on = on;
  }
  void setSoundB(uint32_t id, bool on) {
    soundB_.id = id;
    soundB_.on = on;
  }

  static void setWorld(EntityWorld* world) { world_ = world; }
  static EntityWorld* getWorld() { return world_; }

 private:
  struct LoopSound {
    uint32_t voice = 0;
    bool on = false;
    uint32_t id = 0;
  };
  void updateSound(LoopSound& sound);
  void releaseSound(LoopSound& sound);
  void startReaction(float factor);

  IADSEntity* parent_ = nullptr;
  LoopSound soundA_;
  LoopSound soundB_;
  float reactionTimer_ = -1.0f;  // below 0: idle
  float alert_ = 0.0f;
  static inline EntityWorld* world_ = nullptr;
};
