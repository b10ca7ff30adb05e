#pragma once
// The Fly Now screen ("FlyNow.tbi", screen 1): the pilot, the mission, the
// player's aircraft, the opposition and the conditions of a single-player
// flight on five pages, and the Fly button that builds the mission and
// leaves the shell for the flight.

#include <cstdint>

namespace shell {

class ProgInterface;

inline constexpr char kFlyNowFile[] = "FlyNow.tbi";
inline constexpr char kFlightFailedText[] = "RunMission -- Unable to create player flight.";
inline constexpr char kNotImplementedText[] = "Not implemented yet.";

int32_t FlyNowSetup(ProgInterface* iface, const char* name);
uint32_t FlyNowHandler(uint32_t id, uint32_t events);
// Binds the screen to its number.
void InstallFlyNowScreen();

// The page shown (-1 for none) and whether a change of page is pending; a
// pending change takes a step each frame.
int32_t FlyNowOpenPage();
bool FlyNowPageChanging();

// What the Pilot Data screen is opened for.
enum class PilotDataOpening { kEdit, kNewPilot };
using PilotDataOpener = void (*)(PilotDataOpening opening);
// The pilot data screen's own way in; without one the screen is switched to.
void SetPilotDataOpener(PilotDataOpener opener);

}  // namespace shell
