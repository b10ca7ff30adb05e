#pragma once
// One handler per message type, for a payload already checked against its
// layout and held in a buffer of the whole slot's size.

#include <cstdint>

bool handleNetMessage(const uint8_t* payload, int length);

// The pre-flight states the handlers look at.
enum PreFlightState : int {
  kWaitingForServer = 1,
  kSpigotRunning = 2,
  kWaitingForGo = 4,
  kFlying = 5,
};
