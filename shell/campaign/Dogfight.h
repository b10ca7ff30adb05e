#pragma once
// The dogfight: the player's squadron starts at its home landmark at the
// altitude chosen on the Fly Now screen. The opposition is the
// simulation's, from the Fly Now settings.

#include "shell/campaign/Mission.h"

struct FlyNowSettings;

namespace campaign {

class Dogfight : public Mission {
 public:
  using Mission::Mission;

  // The flight, added to the flight list; null, with a message, when the
  // player's squadron has no home on the target list.
  KVShell::FlightPlan* CreateFlight(const FlyNowSettings& settings);
};

}  // namespace campaign
