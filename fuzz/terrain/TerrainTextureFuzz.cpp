// Feeds any bytes to the terrain's texture set as a tile's MIP file, read
// through the database's file access as a terrain's tiles are. A tile it
// takes covers every leaf of a grid, turned by each orientation in turn;
// the composites of squares of 4 and 8 cells are built from it and chosen
// for those squares, then released.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzFiles.h"
#include "terrain/database/TerrainDatabase.h"
#include "terrain/files/GridFileFormat.h"
#include "terrain/files/TrnFileIO.h"
#include "terrain/grid/Grid.h"
#include "terrain/textures/TerrainTextureGFX.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzzScratchFile("tile.bmp");
  fuzzWriteFile(path, data, size);
  TerrainDatabase database;
  database.fileKind = kTrnFileHost;
  database.setTextureNames({"tile"});
  database.textureSetMode = 9;
  TerrainTextureGFX textures;
  textures.setDatabase(&database);
  if (!textures.loadTextureFile(path, 1)) return 0;
  if (!textures.bitmap(1) || !textures.levelPixels(1, 0)) std::abort();

  // A leaf square is 2 x 2 cells; orientations 0-7 by the leaf's place.
  terrain::GridData grid = terrain::makeFlatGrid(7);
  grid.tableLevels[0] = 1;
  grid.tables[0].resize(64 * 64);
  for (size_t k = 0; k < grid.tables[0].size(); ++k)
    grid.tables[0][k] = terrain::placementEntry(1, uint32_t(k % 8));
  std::vector<GridSquare> coarse(kCoarseBlockSquares), fine(kFineBlockSquares);
  Grid owner(0, 0, &database);
  owner.setData(std::move(grid));
  owner.takeCoarseSquares(0, coarse.data(), nullptr);
  owner.takeFineSquares(0, fine.data());
  std::vector<uint16_t> made;
  for (GridSquare* square : {owner.squareAt(5, 0, 0), owner.squareAt(5, 3, 2),
                             owner.squareAt(4, 1, 1), owner.squareAt(6, 9, 4)}) {
    if (!square) continue;
    if (const uint16_t entry = textures.composeSquareTexture(*square)) {
      made.push_back(entry);
      if (!textures.levelPixels(entry, terrain::kTextureLevels - 1)) std::abort();
    }
    textures.selectSquareTexture(*square);
  }
  for (uint16_t entry : made) textures.releaseTexture(entry);
  return 0;
}
