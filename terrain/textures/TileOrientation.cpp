#include "terrain/textures/TileOrientation.h"

namespace terrain {

// Each code's map, written for the tile position shown at cell position
// (x, y) of the unit square. Codes 4 and 7 are the quarter turns that put
// the letters of kQuarterLetter's rows 4 and 7 in their quarters.
void tilePositionOf(int code, float x, float y, float* u, float* v) {
  switch (code & 7) {
    case 0: *u = x, *v = y; break;
    case 1: *u = 1 - x, *v = y; break;
    case 2: *u = x, *v = 1 - y; break;
    case 3: *u = 1 - x, *v = 1 - y; break;
    case 4: *u = y, *v = 1 - x; break;
    case 5: *u = y, *v = x; break;
    case 6: *u = 1 - y, *v = 1 - x; break;
    default: *u = 1 - y, *v = x; break;
  }
}

void tileSourceTexel(int code, int n, int c, int r, int* sourceColumn, int* sourceRow) {
  const int last = n - 1;
  switch (code & 7) {
    case 0: *sourceColumn = c, *sourceRow = r; break;
    case 1: *sourceColumn = last - c, *sourceRow = r; break;
    case 2: *sourceColumn = c, *sourceRow = last - r; break;
    case 3: *sourceColumn = last - c, *sourceRow = last - r; break;
    case 4: *sourceColumn = r, *sourceRow = last - c; break;
    case 5: *sourceColumn = r, *sourceRow = c; break;
    case 6: *sourceColumn = last - r, *sourceRow = last - c; break;
    default: *sourceColumn = last - r, *sourceRow = c; break;
  }
}

void transformTile(int code, const uint8_t* src, int n, uint8_t* dst, int dstStride) {
  for (int r = 0; r < n; ++r) {
    uint8_t* out = dst + r * dstStride;
    for (int c = 0; c < n; ++c) {
      int sc, sr;
      tileSourceTexel(code, n, c, r, &sc, &sr);
      out[c] = src[sr * n + sc];
    }
  }
}

}  // namespace terrain
