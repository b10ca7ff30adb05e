#pragma once
// The terrain file (".trn"): the lattice, the grids with their corners and
// file names, and the names of the terrain textures. Little-endian; an old
// header begins with the grid count, the extended one with 0xFFFFFFFF and
// four values that are kept as they are.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace terrain {

inline constexpr uint32_t kExtendedHeaderMarker = 0xFFFFFFFF;
inline constexpr int32_t kGridLevel = 7;            // 128 x 128 cells per grid
inline constexpr size_t kMaxNameLength = 127;       // grid and texture names, characters
inline constexpr size_t kMaxPathLength = 255;       // a grid's directory and name
inline constexpr uint32_t kMaxTextureCount = 2047;  // texture-table entries 1 to 2047
inline constexpr int32_t kMaxGridCorner = 1
                                          << 30;  // |x| and |y|: corner plus side stays in 32 bits

struct TerrainHeaderValues {
  float scale = 1.0f;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint8_t value3[8] = {};
};

struct TerrainGridEntry {
  int32_t x = 0;  // world position of the grid's first corner
  int32_t y = 0;
  std::string name;
};

struct TerrainFileContents {
  bool extendedHeader = true;
  TerrainHeaderValues header;  // defaults for an old header
  int32_t levelCount = kGridLevel;
  float spacing = 256.0f;  // world units between samples, a positive whole number
  std::vector<TerrainGridEntry> grids;
  std::vector<std::string> textures;  // texture-table entries 1, 2, ...
};

// False with the reason when the bytes are not a terrain file this program
// can use; `out` is then unspecified.
bool parseTerrainFile(const uint8_t* data, size_t size, TerrainFileContents& out, std::string& why);
std::vector<uint8_t> encodeTerrainFile(const TerrainFileContents& contents);

}  // namespace terrain
