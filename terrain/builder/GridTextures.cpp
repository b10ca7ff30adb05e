// Each grid's own texture: its leaf tiles laid out at 64 x 64 texels and
// halved down to 256 x 256.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "terrain/builder/TerrainBuilder.h"
#include "terrain/files/TrnFileIO.h"
#include "terrain/textures/MipLevels.h"
#include "terrain/textures/TexelHalving.h"
#include "terrain/textures/TileOrientation.h"

namespace terrain {
namespace {

constexpr int kTileLevel = 1;  // the 64 x 64 level
constexpr int kTileSide = 64;
constexpr int kLeaves = kBuilderCells / 2;
constexpr int kFullSide = kLeaves * kTileSide;  // 4096
constexpr int kGridTextureSide = 256;

std::string texturePathOf(const std::string& gridPath) {
  std::string path = gridPath;
  size_t dot = path.find_last_of('.');
  if (dot != std::string::npos) path.resize(dot);
  return path + ".bmp";
}

bool readBytes(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

bool writeTextureBitmap(const std::string& path, const uint8_t* texels, int size,
                        const uint8_t* colourTable) {
  MipDescription d;
  if (!mipPrepare(d, size, size, 0, 0)) return false;
  std::vector<uint8_t> file(mipFileSize(d));
  mipWrite(d, file.data(), colourTable);
  mipStoreLevel(d, 0, texels, file.data() + kMipPixelOffset);
  std::unique_ptr<TrnFileIO> io(createTrnFileIO(kTrnFileHost, nullptr));
  return writeWholeTrnFile(*io, path.c_str(), file);
}

bool makeGridTextures(const std::vector<BuilderGrid>& grids, const std::string& tileDirectory,
                      const std::vector<std::string>& tiles, bool replace, std::string& why) {
  // Every tile's 64 x 64 level, and the colours of the first.
  std::vector<std::vector<uint8_t>> tileTexels(tiles.size());
  uint8_t colourTable[1024] = {};
  for (size_t k = 0; k < tiles.size(); ++k) {
    const std::string path = tileDirectory + "/" + tiles[k] + ".bmp";
    std::vector<uint8_t> bytes;
    MipLevels levels;
    if (!readBytes(path, bytes) ||
        !readMipLevels(bytes.data(), bytes.size(), kTextureLevels, levels) ||
        levels.levels.size() <= size_t(kTileLevel) || levels.description.width != 2 * kTileSide ||
        levels.description.height != 2 * kTileSide) {
      why = path + " is not a 128 x 128 tile";
      return false;
    }
    tileTexels[k] = levels.levels[kTileLevel];
    if (k == 0) std::copy(levels.colourTable, levels.colourTable + 1024, colourTable);
  }
  // The halvings from 4096 to 256 texels never mix two leaves (64 texels
  // each, halved to 4), and a 2 x 2 mean does not care how its block is
  // turned: each tile is halved once, and the leaves take it turned.
  ClosestColour colours(colourTable);
  constexpr int kLeafSide = kTileSide * kGridTextureSide / kFullSide;  // 4
  std::vector<std::vector<uint8_t>> halved(tiles.size());
  for (size_t k = 0; k < tiles.size(); ++k) {
    std::vector<uint8_t> level = tileTexels[k];
    for (int side = kTileSide; side > kLeafSide; side /= 2) {
      std::vector<uint8_t> half(level.size() / 4);
      halveByMean(level.data(), side, side, half.data(), colours);
      level.swap(half);
    }
    halved[k] = std::move(level);
  }
  std::vector<uint8_t> image(size_t(kGridTextureSide) * kGridTextureSide);
  for (const BuilderGrid& grid : grids) {
    const std::string path = texturePathOf(grid.path);
    if (std::filesystem::exists(path)) {
      if (!replace) {
        std::fprintf(stderr, "Texture file %s already exists, kept (--force replaces it)\n",
                     path.c_str());
        continue;
      }
      std::filesystem::remove(path);
    }
    std::fprintf(stderr, "\nConcatenating leaf textures for Grid %s", grid.path.c_str());
    std::fprintf(stderr, "\nMipping down to %d pixels square", kGridTextureSide);
    std::fill(image.begin(), image.end(), uint8_t(0));
    const std::vector<uint32_t>& table = grid.data.tables[0];
    for (int cj = 0; cj < kLeaves; ++cj)
      for (int ci = 0; ci < kLeaves; ++ci) {
        const uint32_t entry = table.empty() ? 0 : table[size_t(cj) * kLeaves + size_t(ci)];
        const uint32_t index = entry & 0xFFFF;
        if (index == 0 || index > tiles.size()) continue;
        transformTile(
            int((entry >> 16) & 7), halved[index - 1].data(), kLeafSide,
            image.data() + size_t(cj) * kLeafSide * kGridTextureSide + size_t(ci) * kLeafSide,
            kGridTextureSide);
      }
    std::fprintf(stderr, "\nWriting Texture file %s\n", path.c_str());
    if (!writeTextureBitmap(path, image.data(), kGridTextureSide, colourTable)) {
      why = "cannot write " + path;
      return false;
    }
  }
  return true;
}

}  // namespace terrain
