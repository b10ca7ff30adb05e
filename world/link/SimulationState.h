#pragma once
// Where the flight stands in its start-up: a single-player flight goes
// straight from 0 to 5, a network game waits for its server in between.
// The simulation room moves it on; the aircraft's controls and automatic
// landing work only once it is flying.

#include <cstdint>

inline constexpr uint32_t kPreSimStart = 0;
inline constexpr uint32_t kPreSimFlying = 5;

uint32_t preSimState();
void setPreSimState(uint32_t state);
inline bool isSimulationFlying() { return preSimState() == kPreSimFlying; }
