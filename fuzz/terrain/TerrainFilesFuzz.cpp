// Feeds any bytes to the readers of the terrain file and the grid file; what
// a reader accepts must write back to the same contents.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "terrain/files/GridFileFormat.h"
#include "terrain/files/TerrainFileFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  terrain::TerrainFileContents terrainFile;
  if (terrain::parseTerrainFile(data, size, terrainFile, why)) {
    auto bytes = terrain::encodeTerrainFile(terrainFile);
    terrain::TerrainFileContents again;
    if (!terrain::parseTerrainFile(bytes.data(), bytes.size(), again, why) ||
        again.grids.size() != terrainFile.grids.size() || again.textures != terrainFile.textures)
      std::abort();
  }
  terrain::GridData grid;
  if (terrain::parseGridFile(data, size, grid, why)) {
    auto bytes = terrain::encodeGridFile(grid);
    terrain::GridData again;
    if (!terrain::parseGridFile(bytes.data(), bytes.size(), again, why) ||
        again.heights != grid.heights || again.tables != grid.tables)
      std::abort();
  }
  return 0;
}
