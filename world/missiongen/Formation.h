#pragma once
// Flight formations: the formation code of a flight's size, the number of
// aircraft each code flies, and where each slot sits from the leader's
// point, in world axes (x east, y north, z up), whatever the heading.

#include <cstdint>

#include "Core/code/Point.h"

constexpr int kFormationCodes = 9;

int formationSize(int code);         // 1, 2, 3, 4, 6, 8, 9, 12, 16; 1 outside 0..8
uint32_t formationCode(int pilots);  // 0 for 1 pilot, and for 0 or more than 16
// Metres from the leader's point; W is the aircraft's wing span in feet.
Point3F formationOffset(int slot, float wingSpanFeet, uint32_t code);
