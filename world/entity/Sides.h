#pragma once
// Friend and foe. Side codes are those of the mission records; side 4 in a
// search means any side.

#include <cstdint>

inline constexpr uint8_t kAnySide = 4;

// Two side codes on one side: the transfer block's friend rule (equal sides,
// or both or neither of the allied sides 2 and 3). The rule of "both zero or
// both non-zero" would make the Italians friends of the British and the
// Americans, so every pick goes through this one rule instead.
bool isSameSide(uint8_t a, uint8_t b);

class Entity;
// Whether aircraft b is a target for aircraft a: by side in single-player and
// team games; in the other network games every other aircraft is.
bool isHostileAircraft(const Entity& a, const Entity& b);
