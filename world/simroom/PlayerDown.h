#pragma once
// Watches the player's aircraft for its loss: the first frame it is down
// the view is switched once (to the wreck when it came down in a state the
// camera follows, else to the outside view), and again only after the
// aircraft was restored in between.

#include <cstdint>
#include "services/input/InputCodes.h"
#include "services/input/PlayerActions.h"

constexpr uint32_t kViewActionDownWithState = io::gameEvent(act::kViewDownWithState);
constexpr uint32_t kViewActionDown = io::gameEvent(act::kFlyByMode);

struct PlayerAircraftState {
  bool exists = false;
  bool down = false;  // destroyed or crashed into the ground
  bool hasDownState = false;
  bool observing = false;  // the local player watches as an observer
};

class PlayerDownWatch {
 public:
  // The view action to send this frame, 0 for none.
  uint32_t update(const PlayerAircraftState& player);
  uint32_t state() const { return state_; }
  void reset() { state_ = 0; }

 private:
  uint32_t state_ = 0;  // 0 flying, 1 down, 2 down with its state
};
