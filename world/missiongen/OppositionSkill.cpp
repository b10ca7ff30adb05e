#include "world/missiongen/OppositionSkill.h"

#include <algorithm>
#include <cmath>

#include "records/FlyNowSettings.h"

float OppositionSkill::pointsFor(int32_t skill) {
  skill = std::clamp(skill, int32_t{0}, kHighestSkill);
  return std::round(KVShell::kAttributeCeiling * float(skill) / float(kHighestSkill));
}

void OppositionSkill::apply(KVShell::Pilot& pilot, const FlyNowSettings& block, bool leader) {
  const bool kept = std::any_of(kept_.begin(), kept_.end(),
                                [&](const auto& entry) { return entry.first == &pilot; });
  if (!kept) {
    std::array<float, kSkills> own{};
    for (size_t i = 0; i < kSkills; ++i) own[i] = pilot.attributes[kSkillAttributes[i]].points;
    kept_.emplace_back(&pilot, own);
  }
  const bool ace = leader && (block.flags & FlyNowOppositionAce) != 0;
  const float points =
      ace ? KVShell::kAttributeCeiling : pointsFor(int32_t(block.oppositionPageValue));
  for (size_t a : kSkillAttributes) pilot.attributes[a].points = points;
}

void OppositionSkill::restore() {
  for (auto& [pilot, own] : kept_)
    for (size_t i = 0; i < kSkills; ++i) pilot->attributes[kSkillAttributes[i]].points = own[i];
  kept_.clear();
}
