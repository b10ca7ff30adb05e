#include "terrain/builder/TerrainBuilder.h"

#include <cstdio>
#include <fstream>
#include <memory>

#include "Core/code/UTRandom.h"
#include "terrain/files/TerrainFileFormat.h"
#include "terrain/files/TrnFileIO.h"

namespace terrain {

const std::vector<std::string>& defaultTileNames() {
  static const std::vector<std::string> kNames = {
      "rrrr", "rsrr", "rsrr0", "rsrs", "rsrs0", "rsss", "rsss0", "ssss", "ssss0", "ssss1", "ssss2",
      "swss", "vsss", "vsvs",  "vsvv", "vvvv",  "wwss", "wwsw",  "wwww", "wwww0", "wwww1"};
  return kNames;
}

std::string gridFilePath(const std::string& outputPath, int gx, int gy) {
  size_t slash = outputPath.find_last_of('/');
  std::string folder = slash == std::string::npos ? "" : outputPath.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? outputPath : outputPath.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.resize(dot);
  char tail[32];
  std::snprintf(tail, sizeof tail, "_%d_%d.trg", gx, gy);
  return folder + name + tail;
}

bool writeTerrain(const std::string& outputPath, const std::vector<BuilderGrid>& grids,
                  const std::vector<std::string>& tiles, std::string& why) {
  std::unique_ptr<TrnFileIO> io(createTrnFileIO(kTrnFileHost, nullptr));
  TerrainFileContents contents;
  contents.extendedHeader = false;
  contents.levelCount = kBuilderLevel;
  contents.spacing = float(kBuilderSpacing);
  for (const BuilderGrid& grid : grids) {
    const std::string path =
        grid.path.empty() ? gridFilePath(outputPath, grid.gx, grid.gy) : grid.path;
    if (!writeWholeTrnFile(*io, path.c_str(), encodeGridFile(grid.data))) {
      why = "cannot write " + path;
      return false;
    }
    size_t slash = path.find_last_of('/');
    contents.grids.push_back({grid.gx * kBuilderGridSide, grid.gy * kBuilderGridSide,
                              slash == std::string::npos ? path : path.substr(slash + 1)});
  }
  contents.textures = tiles;
  if (!writeWholeTrnFile(*io, outputPath.c_str(), encodeTerrainFile(contents))) {
    why = "cannot write " + outputPath;
    return false;
  }
  return true;
}

bool buildTerrain(const std::string& outputPath, std::vector<BuilderGrid>& grids,
                  const std::vector<std::string>& tiles, std::string& why) {
  if (grids.empty()) {
    why = "no grids to build";
    return false;
  }
  UTRandom random(1);
  for (BuilderGrid& grid : grids)
    if (grid.path.empty()) grid.path = gridFilePath(outputPath, grid.gx, grid.gy);
  stitchGrids(grids, true);
  for (BuilderGrid& grid : grids) computeNormals(grid.data);
  stitchGrids(grids, false);
  buildPlacementTables(grids, tiles, random);
  return writeTerrain(outputPath, grids, tiles, why);
}

bool readTextureList(const std::string& path, std::vector<std::string>& names, std::string& why) {
  std::ifstream in(path);
  if (!in) {
    why = "can't open file " + path + ".";
    return false;
  }
  std::string line;
  long count = -1;
  if (std::getline(in, line)) count = std::strtol(line.c_str(), nullptr, 10);
  if (count < 1 || count > long(kMaxTextureCount)) {
    why = path + ": the texture count must be 1 to 2047";
    return false;
  }
  names.clear();
  while (long(names.size()) < count && std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty() || line.size() > kMaxNameLength) {
      why = path + ": a texture name is empty or longer than 127 characters";
      return false;
    }
    names.push_back(line);
  }
  if (long(names.size()) != count) {
    why = path + ": fewer names than its count";
    return false;
  }
  return true;
}

}  // namespace terrain
