#pragma once
// A pilot who has left his aircraft (object class 16). The class is bound
// with the others at game start, but flights make no such object: a bailing
// pilot falls as a projectile of his aircraft, so the list stays empty.
// (Not the pilot record KVShell::Pilot.)

#include <cstdint>

#include "world/entity/Entity.h"

class Pilot : public Entity {
 public:
  Pilot();
  ~Pilot() override;

  void link();    // into the world, with the side of linkSide
  void unlink();  // out of the world, unless referenced
  bool isLinkedToWorld() const { return linked_; }
  void setLinkSide(uint32_t side) { linkSide_ = side; }

  static void setWorld(EntityWorld* world);
  static EntityWorld* getWorld() { return world_; }

 private:
  uint32_t linkSide_ = 4;  // none
  bool linked_ = false;
  static inline EntityWorld* world_ = nullptr;
};
