#pragma once
// A tile written as the terrain's textures are stored: level 0 above a strip
// of its reduced levels, with the levels to use in the trailer.

#include <cstdint>
#include <vector>

#include "tools/tilegen/TilePainter.h"

namespace tilegen {

// `levels` from level 0 of a power-of-two side down to one texel; the file
// says to use `levelsToUse` of them. `rgbQuads`: 256 x {blue, green, red, 0}.
std::vector<uint8_t> encodeTileFile(const std::vector<TileLevel>& levels, int levelsToUse,
                                    const uint8_t* rgbQuads);

}  // namespace tilegen
