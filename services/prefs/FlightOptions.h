#pragma once
// The choices a player makes for one flight (the Fly Now screen's toggles
// and the opposition's skill): set when the flight starts, cleared when it
// ends, never written to the preferences file. The readers below ask for
// what the flight obeys: the user's preference or the flight's own choice.

#include <cstdint>

#include "services/prefs/GamePreferences.h"

namespace prefs {

struct FlightOptions {
  bool unlimitedAmmunition = false;
  bool unlimitedFuel = false;  // the player's aircraft burns none
  bool noBlackouts = false;    // the player's pilot feels no g
  bool invulnerable = false;
  bool easyLandings = false;
  bool labels = false;     // each aircraft's type written by it
  bool groundFire = true;  // the air defence fires
  bool oppositionAce = false;
  int32_t oppositionSkill = -1;  // 0 to 5; -1 none chosen
};

// The flight's choices; the defaults between flights.
const FlightOptions& flightOptions();
void setFlightOptions(const FlightOptions& options);
void clearFlightOptions();

inline bool invulnerableInFlight() { return invulnerable() || flightOptions().invulnerable; }
inline bool ammunitionLimitedInFlight() {
  return ammunitionLimited() && !flightOptions().unlimitedAmmunition;
}
inline bool playerBurnsFuelInFlight() { return !noFuelBurn() && !flightOptions().unlimitedFuel; }
// The g the player's pilot feels (blackouts and red-outs); the airframe's
// stress is gEffectsOn() alone.
inline bool pilotGEffectsInFlight() { return gEffectsOn() && !flightOptions().noBlackouts; }

}  // namespace prefs
