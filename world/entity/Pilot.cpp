#include "world/entity/Pilot.h"

#include "world/database/EntityWorld.h"
#include "world/entity/ObjectClass.h"

Pilot::Pilot() : Entity(kClassPilots, 0, 0, 0) {}

// A pilot still referenced when it goes is unlinked all the same: left in
// the list it would be a dangling entry.
Pilot::~Pilot() {
  if (world_ && linked_) world_->remove(this, true);
}

void Pilot::link() {
  if (linked_ || !world_) return;
  setSide(uint8_t(linkSide_));
  world_->add(this);
  linked_ = true;
}

void Pilot::unlink() {
  if (!linked_ || !world_) return;
  if (world_->remove(this, false)) linked_ = false;
}

void Pilot::setWorld(EntityWorld* world) { world_ = world; }
