#pragma once
// Overlay messages the aircraft shows the player (engine overheating and
// over-revving, over-speed, the autopilot, gear and flaps refused): one
// sink, set by whoever draws the overlay (the flight's overlay line,
// `OverlayFlightMessages` in simview/overlay/SimOverlay.cpp).
// Each warner keeps its own timer so a message repeats at most once per period.

#include <cstdint>

#include "world/maths/SimTimer.h"

namespace aircraft {

enum FlightMessage {
  kMessageEngineHot = 4,
  kMessageHypoxia = 10,
  kMessageGearFlapOverspeed = 18,
  kMessageAutopilotOff = 22,
  kMessageFlyLevelOn = 23,
  kMessageNavigateOn = 24,
  kMessageCombatAutopilotOn = 25,
  kMessageEngineOverRev = 32,
  kMessageFlapsRefused = 33,
  kMessageGearRefused = 34,
  kMessageStructuralOverspeed = 35,
};

// A warning about the aircraft in flight (its engine, its speed), which
// means nothing once the aircraft is lost.
bool isFlyingWarning(uint32_t message);

class FlightMessageSink {
 public:
  virtual ~FlightMessageSink() = default;
  virtual void show(int message) = 0;
};
void setFlightMessageSink(FlightMessageSink* sink);  // not owned; null: messages go nowhere
void showFlightMessage(int message);

// Shows `message` for the player only, when `timer` has expired, then arms it.
void warnPlayer(bool player, SimTimer& timer, float periodSeconds, int message);

}  // namespace aircraft
