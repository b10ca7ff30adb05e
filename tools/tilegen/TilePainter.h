#pragma once
// Paints a terrain tile: four quarters of ground classes meeting along the
// tile's middle lines, each shaded with noise within its class's palette
// range, and its reduced levels down to one texel.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/tilegen/TileSource.h"

class GFXPalette;

namespace tilegen {

inline constexpr int kTileSide = 128;

// A square level of palette indexes; row 0 is the tile's low-y edge, as the
// terrain maps it.
struct TileLevel {
  int side = 0;
  std::vector<uint8_t> texels;  // side x side, row by row

  uint8_t at(int column, int row) const { return texels[size_t(row) * size_t(side) + column]; }
};

// The tile's level 0. The noise of a class depends only on the texel's place
// and the variant digit, and repeats every tile, so equal classes continue
// across the edge of two tiles laid side by side unturned; the class borders
// leave each edge at its middle whatever the orientation.
TileLevel paintTile(const TileSource& source, const std::string& name);

// Half the side: each texel the shade nearest the mean colour of its 2 x 2,
// among the shades of the classes those four show.
TileLevel reduceLevel(const TileLevel& level, const TileSource& source, const GFXPalette& palette);

// The quarter (0 low x high y, 1 high x high y, 2 low x low y, 3 high x low y)
// whose class a texel of level 0 shows.
int quarterAt(const std::string& name, int column, int row);

}  // namespace tilegen
