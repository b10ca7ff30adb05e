#pragma once
// The levels of a texture read from MIP file bytes: level 0 and the reduced
// levels the file holds, the missing ones made by halving in the file's
// colours.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "terrain/textures/MipFile.h"

namespace terrain {

inline constexpr int kTextureLevels = 5;  // 128, 64, 32, 16 and 8 texels for a tile

struct MipLevels {
  MipDescription description;
  std::vector<std::vector<uint8_t>> levels;  // level l: (w >> l) x (b >> l), row by row
  uint8_t colourTable[1024] = {};            // blue, green, red, 0; unused colours zero
};

// levelsWanted: at most this many (the file's levels-to-use value, 5 when it
// is 0, caps it too), never smaller than one texel. False when the bytes are
// not a MIP file.
bool readMipLevels(const uint8_t* bytes, size_t size, int levelsWanted, MipLevels& out);

}  // namespace terrain
