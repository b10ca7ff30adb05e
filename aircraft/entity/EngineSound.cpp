#include "aircraft/entity/EngineSound.h"

#include <algorithm>

#include "services/sound/Sound.h"

namespace aircraft {

namespace {

// The single-engined types with an air-cooled radial; every other single
// has an in-line engine (V-12s, the Storch's V-8, the Cub's flat four).
constexpr uint32_t kRadialSingles[] = {
    1,   // FIAT G.50bis: Fiat A.74
    2,   // Macchi MC.200: Fiat A.74
    6,   // Arado Ar 196: BMW 132K
    9,   // Focke-Wulf Fw 190 A-4: BMW 801D-2
    32,  // Westland Lysander: Bristol Mercury
};

// Below this share of the engine's rated speed it ticks over.
constexpr float kQuietestShare = 0.2f;
constexpr float kPitchFloor = 1.3f, kPitchCeiling = 5.0f;

}  // namespace

EngineKind engineKindOf(uint32_t aircraftType, int engineCount) {
  if (engineCount >= 2) return EngineKind::Twin;
  for (uint32_t t : kRadialSingles)
    if (t == aircraftType) return EngineKind::Radial;
  return EngineKind::InLine;
}

const char* engineLoopFile(EngineKind kind) {
  switch (kind) {
    case EngineKind::Radial: return "engineRadial.wav";
    case EngineKind::Twin: return "engineTwin.wav";
    case EngineKind::InLine: break;
  }
  return "p51_flying_int.wav";
}

float engineFrequencyScale(float rpm, float inverseTwiceRatedRpm) {
  return std::min(rpm * inverseTwiceRatedRpm + kPitchFloor, kPitchCeiling);
}

float engineAttenuation(float rpm, float inverseTwiceRatedRpm) {
  const float share = std::clamp(rpm * inverseTwiceRatedRpm * 2.0f, 0.0f, 1.0f);
  return sfxAttenuationOfGain(kEngineVoiceGain *
                              (kQuietestShare + (1.0f - kQuietestShare) * share));
}

}  // namespace aircraft
