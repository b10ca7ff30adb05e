#include "world/simroom/PlayerDown.h"

uint32_t PlayerDownWatch::update(const PlayerAircraftState& player) {
  uint32_t action = 0;
  if (player.exists && player.down && !player.observing && state_ != 1 && state_ != 2) {
    action = player.hasDownState ? kViewActionDownWithState : kViewActionDown;
    state_ = player.hasDownState ? 2 : 1;
  }
  if (state_ != 0 && player.exists && !player.down) state_ = 0;
  return action;
}
