#include "aircraft/ai/PilotSkill.h"

#include <algorithm>

#include "records/Pilot.h"

namespace aircraft {
namespace {

constexpr float kTacticSeconds = 10.0f;
constexpr float kAceAimHand = 2.0f;      // times a novice's
constexpr float kAceTacticShare = 0.5f;  // of a novice's time on a tactic

}  // namespace

float fighterSkill(const KVShell::Pilot* record) {
  if (!record) return 0.0f;
  return std::clamp(record->fighterSkill() / (2.0f * KVShell::kAttributeCeiling), 0.0f, 1.0f);
}

float aimHandOf(float skill) { return 1.0f + (kAceAimHand - 1.0f) * std::clamp(skill, 0.0f, 1.0f); }

float tacticSecondsOf(float skill) {
  return kTacticSeconds * (1.0f - (1.0f - kAceTacticShare) * std::clamp(skill, 0.0f, 1.0f));
}

}  // namespace aircraft
