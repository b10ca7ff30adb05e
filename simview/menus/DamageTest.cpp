#include "simview/menus/DamageTest.h"

#include "aircraft/damage/DamageZoneDef.h"
#include "aircraft/entity/Aircraft.h"
#include "simview/menus/DamageTestPage.h"
#include "simview/objects/TDPlaneObject.h"
#include "world/entity/ObjectClass.h"

namespace simmenus {

namespace {
constexpr const char* kLevelLabels[kDamageTestLevels] = {
    "0%  ", "10% ", "20% ", "30% ", "40% ", "50% ", "60% ", "70% ", "80% ", "90% ", "100%"};
constexpr float kLevelStep = 0.1f;
}  // namespace

const char* damageTestLevelLabel(int level) {
  return level >= 0 && level < kDamageTestLevels ? kLevelLabels[level] : "";
}

const char* damageTestPartName(int part) { return TDPlaneObject::partName(part); }

aircraft::DamageableAircraft* damageTestAircraft(DamageTestTarget target, Entity* viewed) {
  if (target == DamageTestTarget::Player) return aircraft::Aircraft::getPlayerAircraft();
  if (!viewed || viewed->getObjectClass() != kClassAircraft) return nullptr;
  return static_cast<aircraft::DamageableAircraft*>(viewed);
}

bool applyTestDamage(aircraft::DamageableAircraft* target, int part, int level) {
  if (!target || part < 0 || part >= aircraft::kZoneCount || !target->isZoneDefined(part))
    return false;
  if (level < 0 || level >= kDamageTestLevels) level = 0;
  target->setZoneDamageFraction(part, float(level) * kLevelStep);
  return true;
}

int destroyEveryTestPart(aircraft::DamageableAircraft* target) {
  if (!target) return 0;
  int destroyed = 0;
  for (int part = 0; part < aircraft::kZoneCount; ++part) {
    if (!target->isZoneDefined(part)) continue;
    target->setZoneDamageFraction(part, 1.0f);
    ++destroyed;
  }
  return destroyed;
}

bool runDamageTestButton(uint32_t button, const DamageTestChoice& choice, Entity* viewed) {
  aircraft::DamageableAircraft* target = damageTestAircraft(choice.target, viewed);
  if (button == kDamageApplyButton) return applyTestDamage(target, choice.part, choice.level);
  if (button == kDamageDestroyAllButton) return destroyEveryTestPart(target) > 0;
  return false;
}

}  // namespace simmenus
