// The dump of the loaded texture table to bitmaps, for looking at the
// textures a terrain draws with.

#include "gfx/GFXBitmap.h"
#include "terrain/builder/TerrainBuilder.h"
#include "terrain/database/TerrainDatabase.h"
#include "terrain/textures/TerrainTextureGFX.h"

namespace terrain {
namespace {

constexpr size_t kShortName = 12;
constexpr size_t kLongName = 32;

bool reachesAnotherFolder(const std::string& name) {
  return name.find_first_of("/\\") != std::string::npos;
}

}  // namespace

std::string tableTextureFileName(const std::string& prefix, const std::string& name, int entry) {
  std::string file = prefix + name;
  if (name.size() > kLongName) {
    file += "(3)" + std::to_string(entry);
  } else if (name.size() > kShortName) {
    file += "(2)" + std::to_string(entry);
  }
  return file + "-0.bmp";
}

bool writeTableTextures(const TerrainTextureGFX& textures, const TerrainDatabase& database,
                        const std::string& prefix, const uint8_t* colourTable, int& written,
                        std::vector<std::string>& skipped, std::string& why) {
  written = 0;
  for (int k = 1; k < kTextureTableSize && textures.bitmap(k) != nullptr; ++k) {
    const std::string& name = database.textureEntry(k).name;
    if (reachesAnotherFolder(name)) {
      skipped.push_back(name);
      continue;
    }
    const std::string path = tableTextureFileName(prefix, name, k);
    if (!writeTextureBitmap(path, textures.levelPixels(k, 0), textures.bitmap(k)->width,
                            colourTable)) {
      why = "cannot write " + path;
      return false;
    }
    ++written;
  }
  return true;
}

}  // namespace terrain
