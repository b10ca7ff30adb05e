#pragma once
// The pilot: alive, bailed out, unconscious, injured, and the load-factor
// tolerance that decides blackouts and redouts.

namespace aircraft {

class PilotCondition {
 public:
  // Load factor in g; heightMetres is the aircraft's world height. Returns
  // true when the pilot died in this call.
  bool update(float dt, float g, bool burningCockpit, bool applyLoadEffects, float heightMetres,
              bool player);
  void setTolerance(float g) { tolerance = maximumTolerance = g; }
  float getTolerance() const { return tolerance; }

  bool dead = false;
  bool bailedOut = false;
  bool unconscious = false;
  bool hypoxiaWarned = false;
  float injury = 0.0f;  // 1.0 is death
  float timer = 0.5f;   // onset while over the limits, wake-up while unconscious
  float hypoxiaTimer = 2.0f;
  float tolerance = 9.0f;  // g
  float maximumTolerance = 9.0f;

 private:
  void updateTolerance(float dt, float g);
};

}  // namespace aircraft
