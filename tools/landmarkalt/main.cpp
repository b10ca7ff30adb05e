// landmarkalt DATA_FOLDER TERRAIN SOURCE.csv OUT.csv: copies the landmark source, whose
// first row names the columns (X and Y among them, in metres; no ALTITUDE), adding the
// column ALTITUDE: the height of the terrain file (from the data folder, with its grids
// beside it) at each landmark, in feet, as the landmark file keeps it. Comment lines
// ('#') and blank lines are copied as they are. A landmark off every grid is a fault.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/File.h"
#include "terrain/database/TerrainDatabase.h"
#include "terrain/files/TrnFileIO.h"
#include "tools/common/CsvCells.h"
#include "tools/common/ReadFile.h"

namespace {

constexpr double kFeetPerMetre = 3.28083;

int fault(const std::string& source, int line, const char* what) {
  std::fprintf(stderr, "landmarkalt: %s:%d: %s\n", source.c_str(), line, what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool help = argc == 2 && std::strcmp(argv[1], "--help") == 0;
  if (argc != 5) {
    std::fprintf(help ? stdout : stderr,
                 "usage: landmarkalt DATA_FOLDER TERRAIN SOURCE.csv OUT.csv\n"
                 "Copies the landmark source adding the column ALTITUDE: the terrain's height\n"
                 "at each landmark's X and Y (metres), in feet.\n"
                 "Exit status: 0 done, 1 a fault in the input or the output, 2 bad usage.\n");
    return help ? 0 : 2;
  }
  const std::string data = argv[1], terrainName = argv[2], source = argv[3], out = argv[4];
  TerrainDatabase database;
  database.fileKind = kTrnFileHost;
  if (!database.loadTerrain((data + "/" + terrainName).c_str()) || database.gridCount() == 0) {
    std::fprintf(stderr, "landmarkalt: cannot load %s/%s\n", data.c_str(), terrainName.c_str());
    return 1;
  }
  std::string text;
  if (!tools::readFile(source, text)) {
    std::fprintf(stderr, "landmarkalt: cannot read %s\n", source.c_str());
    return 1;
  }
  std::istringstream lines(text);
  std::string result;
  int number_ = 0;
  int xColumn = -1, yColumn = -1;
  bool header = true;
  for (std::string line; std::getline(lines, line);) {
    ++number_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') {
      result += line + "\n";
      continue;
    }
    const std::vector<std::string> cells = tools::csvCells(line);
    if (header) {
      for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] == "X") xColumn = int(i);
        if (cells[i] == "Y") yColumn = int(i);
        if (cells[i] == "ALTITUDE") return fault(source, number_, "ALTITUDE is made here");
      }
      if (xColumn < 0 || yColumn < 0) return fault(source, number_, "no X or Y column");
      result += line + ",ALTITUDE\n";
      header = false;
      continue;
    }
    double x, y;
    if (int(cells.size()) <= std::max(xColumn, yColumn) ||
        !tools::csvNumber(cells[size_t(xColumn)], &x) ||
        !tools::csvNumber(cells[size_t(yColumn)], &y))
      return fault(source, number_, "X or Y is not a number");
    const float metres = database.heightAt(int32_t(x), int32_t(y));
    if (metres <= kNoGroundHeight) return fault(source, number_, "the landmark is off the terrain");
    char feet[32];
    std::snprintf(feet, sizeof feet, "%.1f", double(metres) * kFeetPerMetre);
    result += line + "," + feet + "\n";
  }
  if (header) return fault(source, number_, "no header row");
  if (!plat::replaceFileAtomically(out, result.data(), result.size())) {
    std::fprintf(stderr, "landmarkalt: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
