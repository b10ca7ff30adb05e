#include "terrain/textures/MipLevels.h"

#include <algorithm>
#include <cstring>

#include "terrain/textures/TexelHalving.h"

namespace terrain {

bool readMipLevels(const uint8_t* bytes, size_t size, int levelsWanted, MipLevels& out) {
  out = MipLevels{};
  MipDescription& d = out.description;
  if (!mipRead(d, bytes, size)) return false;
  std::memcpy(out.colourTable, bytes + kMipHeaderBytes, size_t(d.colours) * 4);
  int count = d.levelsToUse == 0 ? kTextureLevels : std::min(d.levelsToUse, kTextureLevels);
  count = std::min({count, levelsWanted, std::min(d.widthLog2, d.heightLog2) + 1});
  count = std::max(count, 1);
  const uint8_t* pixels = bytes + d.pixelOffset;
  std::unique_ptr<ClosestColour> colours;
  for (int level = 0; level < count; ++level) {
    std::vector<uint8_t> texels(size_t(mipLevelWidth(d, level)) * size_t(mipLevelHeight(d, level)));
    if (mipHasLevel(d, level)) {
      mipExtractLevel(d, level, pixels, texels.data());
    } else {
      if (!colours) colours = std::make_unique<ClosestColour>(out.colourTable);
      const std::vector<uint8_t>& above = out.levels.back();
      halveByMean(above.data(), mipLevelWidth(d, level - 1), mipLevelHeight(d, level - 1),
                  texels.data(), *colours);
    }
    out.levels.push_back(std::move(texels));
  }
  return true;
}

}  // namespace terrain
