#pragma once
// A tile written as the terrain's textures are stored: an 8-bit Windows
// bitmap whose image holds level 0 above a strip of the reduced levels side
// by side, with the strip's first columns carrying the flag, the levels to
// use, the colour table's checksum and the format marker.

#include <cstdint>
#include <vector>

#include "tools/tilegen/TilePainter.h"

namespace tilegen {

inline constexpr uint32_t kTextureFormatMarker = 256;

// The checksum the terrain checks a texture's colour table against.
uint32_t colourTableChecksum(const uint8_t* rgbQuads, int colours);

// `levels` from level 0 of a power-of-two side down to one texel; the file
// says to use `levelsToUse` of them. `rgbQuads`: 256 x {blue, green, red, 0}.
std::vector<uint8_t> encodeTileFile(const std::vector<TileLevel>& levels, int levelsToUse,
                                    const uint8_t* rgbQuads);

}  // namespace tilegen
