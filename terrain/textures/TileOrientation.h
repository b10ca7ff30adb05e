#pragma once
// The eight ways a tile may lie on a leaf cell (the symmetries of the
// square), by orientation code. One table says which letter of a
// four-letter tile name shows in each quarter of the cell; the tile
// transform and the fan coordinates draw the tile so that exactly those
// letters show there.
//
// Quarters: 0 low x high y, 1 high x high y, 2 low x low y, 3 high x low y.

#include <cstdint>

namespace terrain {

inline constexpr int kOrientationCount = 8;

// The letter of the tile name that shows in each quarter, by code.
inline constexpr int kQuarterLetter[kOrientationCount][4] = {
    {0, 1, 2, 3}, {1, 0, 3, 2}, {2, 3, 0, 1}, {3, 2, 1, 0},
    {1, 3, 0, 2}, {3, 1, 2, 0}, {0, 2, 1, 3}, {2, 0, 3, 1}};

// The tile texel (column, row) shown at texel (column c, row r) of an n x n
// cell drawn with the code; rows run along y, columns along x.
void tileSourceTexel(int code, int n, int c, int r, int* sourceColumn, int* sourceRow);

// Writes the n x n tile transformed by the code into dst (row stride dstStride).
void transformTile(int code, const uint8_t* src, int n, uint8_t* dst, int dstStride);

// The tile position (u, v), 0 to 1, that shows at the cell's position (x, y).
void tilePositionOf(int code, float x, float y, float* u, float* v);

}  // namespace terrain
