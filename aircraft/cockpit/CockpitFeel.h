#pragma once
// What the pilot feels and hears of his aircraft: the stick's springs
// stiffening with speed, the buffet near the stall angles, the jolt of a
// blast, and the master sound level muffled while he is hurt, short of
// oxygen, blacked out or unconscious.

#include <optional>

namespace cockpit {

struct StickStiffness {
  float roll;   // 0..1
  float pitch;  // 0..1
};
StickStiffness stickStiffness(float indicatedMph);
int springValue(float stiffness);  // min(s, 1) x 100

struct Buffet {
  bool active = false;
  float intensity = 0.0f;
  float period = 0.0f;
};
// Angles of attack in degrees: the current one and the two stall angles.
Buffet buffetFor(float alpha, float stallPositive, float stallNegative, float indicatedMph);

// The two buffet effects' settings for levels a and b.
struct BuffetEffects {
  float period;
  float gain;
  float firstOffset;
  float secondOffset;
};
BuffetEffects buffetEffects(float a, float b, float period);

struct Jolt {
  int gain;
  float direction;
  float duration;
};
Jolt joltSettings(float direction, float magnitude, float strength);

// The pilot's state as the muffling reads it.
struct PilotHearing {
  bool paused = false;
  bool dead = false;
  bool unconscious = false;
  bool hypoxic = false;
  float hypoxiaTimer = 0.0f;
  float injury = 0.0f;      // 0..1
  float gTolerance = 4.0f;  // the load factor he bears now
};

class SoundMuffling {
 public:
  // The new master sound level when it changed since the last frame.
  std::optional<float> update(float dt, const PilotHearing& pilot);
  float heartbeatPhase() const { return phase_; }

 private:
  float phase_ = 0.0f;
  float lastA_ = -1.0f;
  float lastB_ = -1.0f;
  bool lastPaused_ = false;
};

}  // namespace cockpit
