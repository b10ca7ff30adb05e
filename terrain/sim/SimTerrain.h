#pragma once
// How the rest of the program reaches the terrain: hooks at program start,
// at the start of a flight, every frame and at exit, and the queries of the
// ground under a point. All work on the one terrain database. Queries take
// world positions and truncate x and y towards zero; z is ignored.

#include <cstdint>

#include "Core/code/Euler.h"
#include "Core/code/Point.h"
#include "Core/code/Rect.h"
#include "terrain/render/TerrainRender.h"

class ResourceManager;
class TerrainDatabase;

TerrainDatabase& terrainDatabase();

// What the scene's viewport gives the terrain to draw with. Until the
// viewport exists the set-up gets none, and the terrain loads for queries only.
using SimTerrainView = TerrainView;

// Terrain files come from the game's resource manager, its volumes and folders.
bool simTerrainSetManager(ResourceManager& resources);
// Loads the terrain of the theatre (the current one, 0 to 4) for a flight;
// true when a grid loaded.
bool simTerrainSetup(uint32_t theatre, const SimTerrainView* view = nullptr);
int32_t simTerrainUpdate();
void simTerrainShutdown();
// The terrain file of a theatre (0 to 4), null for another index.
const char* simTerrainFileName(uint32_t theatre);

// Ground classes of the terrain texture names' letters.
enum GroundClass : int32_t {
  kGroundUnknown = 0,
  kGroundC = 1,          // "c"
  kGroundRock = 2,       // "r"
  kGroundSand = 3,       // "s"
  kGroundWater = 4,      // "w"
  kGroundVegetation = 5  // "v"
};
int32_t groundClassOfLetter(char letter);  // either case

float simTerrainGetHeight(const Point3F& p);
void simTerrainGetNormal(const Point3F& p, Point3F& out);
int32_t simTerrainGetType(const Point3F& p);
void simTerrainGetGroundAngles(Point3F& position, EulerF& angles);
RectF simTerrainGetBounds();
inline float simTerrainGetCeiling() { return 1000.0f; }
inline float simTerrainGetFloor() { return 0.0f; }
inline int32_t simTerrainQueryNone() { return 0; }
inline float simTerrainGetZero(const void*) { return 0.0f; }
