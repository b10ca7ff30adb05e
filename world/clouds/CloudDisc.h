#pragma once
// The disc every cloud layer is drawn as: 8 sectors of 12 rings out to a rim
// of 36000, each cell four corners with a position, a texture pair that
// repeats once per ring and a haze that grows with the distance from the
// centre. Computed once and shared by every layer.

#include <cstdint>

#include "Core/code/Point.h"

struct CloudDiscVertex {
  Point3F position;
  float u, v;
  float haze;
};

namespace cloudDisc {

constexpr int kSectors = 8;
constexpr int kRings = 12;
constexpr int kCorners = 4;
constexpr float kRingWidth = 3000.0f;

// The four corners of the cell (sector, ring) in drawing order.
const CloudDiscVertex* cell(int sector, int ring);
// Fills the shared table (positions and haze, then texture pairs).
void build();
bool isBuilt();
void invalidate();  // the next sheet made builds it again

// The haze of a point of the disc: its distance from the centre / 18000, at most 0.95.
float hazeAt(const Point3F& position);
// The ring's constant alpha: 0.75 near the centre, fading to 0 from ring 8.
float ringAlpha(int ring);
// The texture scroll of a viewer at (x, y), so that the clouds stay put
// while the disc follows him; each in (-1, 1).
void textureOffset(float viewX, float viewY, float* du, float* dv);
// Polygon vertex c takes corner c seen from above (or level), 3 - c from below.
int cornerFor(int c, float viewZ, float altitude);

}  // namespace cloudDisc
