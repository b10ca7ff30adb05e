/*
 * Encodes a tile's levels as a terrain mip file in memory, returning an empty vector when the
 * description is refused.
 */
#include "tools/tilegen/TileFile.h"

#include "terrain/textures/MipFile.h"

namespace tilegen {

std::vector<uint8_t> encodeTileFile(const std::vector<TileLevel>& levels, int levelsToUse,
                                    const uint8_t* rgbQuads) {
  terrain::MipDescription d;
  // Level 0 sets both dimensions, so levels must not be empty.
  if (!terrain::mipPrepare(d, levels[0].side, levels[0].side, 0, levelsToUse)) return {};
  std::vector<uint8_t> file(terrain::mipFileSize(d));
  terrain::mipWrite(d, file.data(), rgbQuads);
  for (size_t l = 0; l < levels.size(); ++l)
    if (terrain::mipHasLevel(d, int(l)))
      terrain::mipStoreLevel(d, int(l), levels[l].texels.data(), file.data() + d.pixelOffset);
  return file;
}

}  // namespace tilegen
