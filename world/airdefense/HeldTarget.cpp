#include "world/airdefense/HeldTarget.h"

#include "world/entity/Entity.h"

void HeldTarget::hold(Entity* target) {
  if (target == target_) return;
  if (target_) target_->releaseReference(holder_);
  target_ = target;
  if (target_) target_->addReference(holder_);
}
