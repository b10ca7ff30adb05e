/*
 * Tells friend from foe by side codes, except that network games without teams make every other
 * aircraft hostile.
 */
#include "world/entity/Sides.h"

#include "records/TransData.h"
#include "world/entity/Entity.h"
#include "world/link/WorldNetLink.h"

bool isSameSide(uint8_t a, uint8_t b) { return TransData::IsFriendly(a, b); }

bool isHostileAircraft(const Entity& a, const Entity& b) {
  if (&a == &b) return false;
  if (isSinglePlayer() || isTeamGame()) return !isSameSide(a.getSide(), b.getSide());
  return true;
}
