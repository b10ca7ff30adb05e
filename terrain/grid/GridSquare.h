#pragma once
// One square of a grid's quadtree: six packed words as the terrain keeps
// them, and the links of the grid's list of leaves. Squares live in the
// database's pools and are lent to grids; a square whose owner is null has
// not been built (or its block was given back).

#include <cstdint>

class Grid;

struct GridSquare {
  enum ShapeBits : uint32_t {
    kSizeMask = 0x1F,  // size exponent s: the square spans 2^s cells
    kLeaf = 1u << 5,   // part of the current triangulation
    kVisible = 1u << 6,
    kChildColumnShift = 7,  // twice the column (the first child's), 8 bits
    kChildRowShift = 15,    // twice the row, 8 bits
    kOmitLower = 1u << 23,  // midpoint 1 left out of the fan
    kOmitLeft = 1u << 24,   // midpoint 3
    kOmitRight = 1u << 25,  // midpoint 5
    kOmitUpper = 1u << 26,  // midpoint 7
    kOmitMask = kOmitLower | kOmitLeft | kOmitRight | kOmitUpper,
    kResetMask = (1u << 27) - 1,  // bits 27-31 outlive a reset
  };

  uint32_t position = 0;  // bits 0-7 sample x, 8-15 sample y, 16-31 error
  uint32_t range = 0;     // bits 0-15 largest height, 16-31 smallest
  uint32_t shape = 0;
  uint32_t textures12 = 0;  // references 1 and 2: 13-bit index, 3-bit orientation each
  uint32_t textures34 = 0;  // references 3 and 4: 16 bits each
  Grid* owner = nullptr;
  GridSquare* previousLeaf = nullptr;
  GridSquare* nextLeaf = nullptr;

  int sampleX() const { return int(position & 0xFF); }
  int sampleY() const { return int((position >> 8) & 0xFF); }
  uint32_t error() const { return position >> 16; }
  int16_t largestHeight() const { return int16_t(range & 0xFFFF); }
  int16_t smallestHeight() const { return int16_t(range >> 16); }
  int sizeExponent() const { return int(shape & kSizeMask); }
  int cells() const { return 1 << sizeExponent(); }
  bool isLeaf() const { return (shape & kLeaf) != 0; }
  bool isVisible() const { return (shape & kVisible) != 0; }
  bool omits(uint32_t flag) const { return (shape & flag) != 0; }
  void setBits(uint32_t bits) { shape |= bits; }
  void clearBits(uint32_t bits) { shape &= ~bits; }

  // Clears everything but the height range and the top bits of the shape.
  void reset() {
    position = 0;
    shape &= ~kResetMask;
    textures12 = textures34 = 0;
    owner = nullptr;
    previousLeaf = nextLeaf = nullptr;
  }
};

// A texture reference: index 0 is no texture.
struct TextureRef {
  uint16_t index = 0;
  uint8_t orientation = 0;
};
TextureRef textureRefOf(const GridSquare& square, int k);  // k = 1 to 4
void setTextureRef(GridSquare& square, int k, TextureRef ref);
inline void clearTextureRef(GridSquare& square, int k) { setTextureRef(square, k, {}); }
