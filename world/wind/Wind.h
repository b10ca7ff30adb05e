#pragma once
// The wind of a flight: a level from 0 (calm) to 4 (strong) kept in the
// preferences (stored as level + 1), and two horizontal wind
// vectors in metres per second drawn for it.

#include <cstdint>

#include "Core/code/Point.h"

// Draws two directions, stores the level (and the preference) and draws the
// vectors' speeds. A level outside 0 to 4 keeps the vectors as they were.
void setWindLevel(uint32_t level);
// The level of the preference; when it differs from the stored one it is
// applied first with setWindLevel.
uint32_t getWindLevel();
// The first call of a program run picks a level from the season
// (GameGlobals::getSeason); later calls do nothing.
void initWindFromSeason();

const Point3F& getPrimaryWind();
const Point3F& getSecondaryWind();
// Forgets the season pick and the vectors (tests; a new program run).
void resetWind();
