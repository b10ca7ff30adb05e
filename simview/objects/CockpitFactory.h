#pragma once
// The player's aircraft makes its cockpit through the aircraft's cockpit
// factory: here, a cockpit object that becomes the current one.

void registerCockpitWithAircraft();
