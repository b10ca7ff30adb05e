#include "world/landmarks/SetMaintenance.h"

int32_t setDetailLimit(float detailPreference) { return int32_t(detailPreference * 3.0f); }

SetAction setItemAction(bool spawned, uint8_t detail, int32_t limit, float distanceSq,
                        float rangeSq) {
  if (spawned) {
    const bool drop = int32_t(detail) > limit || distanceSq > kSetDropFactor * rangeSq;
    return drop ? SetAction::Despawn : SetAction::Keep;
  }
  const bool make = int32_t(detail) <= limit && distanceSq < rangeSq;
  return make ? SetAction::Spawn : SetAction::Keep;
}
