#include "world/missiongen/FlyNowSpawns.h"

#include "records/FlyNowSettings.h"

bool flyNowSpawnDue(const FlyNowSettings& settings, FlyNowClock& clock, uint32_t missionTimeMs,
                    bool hostileAircraftUp, uint32_t aircraftInWorld) {
  if (hostileAircraftUp) return false;
  if (settings.flags & FlyNowTimedSpawns) {
    const uint32_t interval = uint32_t(settings.spawnMinutes) * 60000u;
    if (missionTimeMs - clock.lastSpawnTime < interval) return false;
  }
  clock.lastSpawnTime = missionTimeMs;
  if (settings.flags & FlyNowLimitAircraft) {
    const uint32_t limit = uint32_t(settings.pilotsPerFlight) + settings.spawnedPilotsPerFlight;
    if (aircraftInWorld >= limit) return false;
  }
  return true;
}
