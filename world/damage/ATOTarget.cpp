#include "world/damage/ATOTarget.h"

#include "world/entity/ObjectClass.h"
#include "world/maths/SimUnits.h"

namespace {

constexpr uint32_t kBrigadeKind = 6;
constexpr float kLongRangeFeet = 33000.0f;
constexpr float kShortRangeFeet = 10560.0f;

}  // namespace

float ATOTarget::kindFactor(uint32_t objectClass, uint32_t type) {
  const uint32_t kind = objectClass == kClassBrigades ? kBrigadeKind : type;
  switch (kind) {
    case 0: return 0.8f;
    case 1: return 0.2f;
    case 2:
    case 9: return 0.5f;
    case 3: return 0.4f;
    case 4: return 0.3f;
    case 5: return 0.6f;
    case 6: return 0.7f;
    case 7: return 0.1f;
    default: return 0.0f;
  }
}

ATOTarget::ATOTarget(uint32_t objectClass, uint8_t type, uint8_t variant, uint32_t id)
    : IADSEntity(objectClass, type, variant, id),
      kindFactor_(kindFactor(objectClass, type)),
      longRange_(kindFactor_ * kLongRangeFeet * kFeetToMetres),
      shortRange_(kindFactor_ * kShortRangeFeet * kFeetToMetres) {}

ATOTarget::~ATOTarget() = default;

void ATOTarget::onDestroyed(int32_t) {}
void ATOTarget::onHit(int32_t) {}
void ATOTarget::checkDestroyed(DamageableEntity*) {}
