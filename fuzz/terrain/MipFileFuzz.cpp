// Feeds any bytes to the MIP file reader; what it accepts must give levels
// of the sizes it states, and a second read of the same bytes the same.
#include <cstdint>
#include <cstdlib>

#include "terrain/textures/MipLevels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  terrain::MipLevels levels;
  if (!terrain::readMipLevels(data, size, terrain::kTextureLevels, levels)) return 0;
  const terrain::MipDescription& d = levels.description;
  if (levels.levels.empty() || levels.levels.size() > size_t(terrain::kTextureLevels)) std::abort();
  for (size_t l = 0; l < levels.levels.size(); ++l)
    if (levels.levels[l].size() != size_t(d.width >> l) * size_t(d.height >> l)) std::abort();
  terrain::MipLevels again;
  if (!terrain::readMipLevels(data, size, terrain::kTextureLevels, again) ||
      again.levels != levels.levels)
    std::abort();
  return 0;
}
