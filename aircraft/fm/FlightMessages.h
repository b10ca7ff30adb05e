#pragma once
// Overlay messages the flight model shows the player (engine overheating and
// over-revving, over-speed): one sink, set by whoever draws the overlay.
// Each warner keeps its own timer so a message repeats at most once per period.

#include "world/maths/SimTimer.h"

namespace aircraft {

enum FlightMessage {
  kMessageEngineHot = 4,
  kMessageHypoxia = 10,
  kMessageGearFlapOverspeed = 18,
  kMessageEngineOverRev = 32,
  kMessageStructuralOverspeed = 35,
};

using FlightMessageSink = void (*)(int message);
void setFlightMessageSink(FlightMessageSink sink);  // null: messages go nowhere
void showFlightMessage(int message);

// Shows `message` for the player only, when `timer` has expired, then arms it.
void warnPlayer(bool player, SimTimer& timer, float periodSeconds, int message);

}  // namespace aircraft
