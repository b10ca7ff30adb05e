#pragma once
// The grid file: one grid's level, its (2^n + 1)^2 height samples, their
// packed normals (indexes into the unit-normal table) and up to seven
// texture-placement tables. Little-endian.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace terrain {

inline constexpr int kPlacementTableCount = 7;
inline constexpr uint8_t kNoPlacementTable = 0xFF;

// A placement-table entry: texture index in bits 0-15, orientation code in 16-23.
inline uint32_t placementEntry(uint32_t texture, uint32_t orientation) {
  return (texture & 0xFFFF) | ((orientation & 0xFF) << 16);
}

struct GridData {
  uint8_t level = 0;             // n: 2^n cells per side
  std::vector<int16_t> heights;  // (2^n + 1)^2, row by row along x, from the first corner
  std::vector<uint8_t> normals;  // same order
  // Size exponent of the squares each table covers, kNoPlacementTable when absent.
  std::array<uint8_t, kPlacementTableCount> tableLevels{};
  std::array<std::vector<uint32_t>, kPlacementTableCount> tables;  // (2^(n - b))^2 entries

  int samplesPerRow() const { return (1 << level) + 1; }
  int16_t height(int i, int j) const { return heights[size_t(j) * size_t(samplesPerRow()) + i]; }
};

// A grid of the given level with every height 0 and no tables.
GridData makeFlatGrid(uint8_t level);

// Entries in a table of squares of 2^b cells on a grid of level n.
inline size_t placementTableSize(int n, int b) { return size_t(1) << (2 * (n - b)); }

// False with the reason when the bytes are not a grid this terrain can use
// (levels other than 7, a table level above the grid's, a short file).
bool parseGridFile(const uint8_t* data, size_t size, GridData& out, std::string& why);
std::vector<uint8_t> encodeGridFile(const GridData& grid);

}  // namespace terrain
