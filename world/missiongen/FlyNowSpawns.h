#pragma once
// When the Fly Now dogfight sends the next opposing flight: only once no
// hostile aircraft is left flying, and, as the settings' flags ask, not
// before the spawn interval has passed and not while the world already
// holds as many aircraft as allowed.

#include <cstdint>

struct FlyNowSettings;

struct FlyNowClock {
  // Mission milliseconds at the last spawn; kept from flight to flight.
  uint32_t lastSpawnTime = 0;
};

// True when a flight is to be spawned now. A passed interval check moves
// the last spawn time to now, even when the count limit then refuses.
bool flyNowSpawnDue(const FlyNowSettings& settings, FlyNowClock& clock, uint32_t missionTimeMs,
                    bool hostileAircraftUp, uint32_t aircraftInWorld);
