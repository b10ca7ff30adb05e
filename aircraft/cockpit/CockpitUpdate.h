#pragma once
// What the player's aircraft tells its cockpit each frame: the gauges of
// the cockpit object, the stick's springs and buffet with the screen's
// shake, and the master sound level muffled by the pilot's state.

namespace aircraft {
class Aircraft;
}

namespace cockpit {

// Does nothing for any aircraft but the player's.
void updateCockpit(const aircraft::Aircraft& aircraft);
void updateCockpitSound(const aircraft::Aircraft& aircraft, float dt);

// A flight starts at the player's sound level (0 silent .. 1 full); the
// muffling works within it. The sound manager takes attenuations (0 full,
// 1 silent).
void startCockpitSound(float soundLevel);
float masterAttenuationFor(float soundLevel);

}  // namespace cockpit
