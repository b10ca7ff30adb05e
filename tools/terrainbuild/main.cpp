// terrainbuild: makes a terrain file, its grid files and the grids' textures
// from height bitmaps (one per quadrant) or from a height map in metres.
// See --help.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "terrain/builder/TerrainBuilder.h"
#include "terrain/database/TerrainDatabase.h"
#include "terrain/files/TrnFileIO.h"
#include "terrain/textures/MipLevels.h"
#include "terrain/textures/TerrainTextureGFX.h"
#include "tools/common/ParseNumber.h"
#include "tools/terrainbuild/HeightPng.h"

namespace {

constexpr const char* kUsage =
    "usage: terrainbuild quadrants [options] NE.bmp NW.bmp SE.bmp SW.bmp\n"
    "       terrainbuild heights [options] --grids N M HEIGHTS.png\n"
    "       terrainbuild textures --out PREFIX NAME.trn\n"
    "Options: --out DIR/NAME.trn (required), --tiles TILEDIR (required unless --no-textures),\n"
    "         --tile-list FILE, --force, --no-textures.\n"
    "quadrants: four 24-bit bitmaps of 128 x 128 pixels, height = blue x 6.3 m, placed as the\n"
    "  north-east, north-west, south-east and south-west grids.\n"
    "heights: a greyscale PNG (16 bits) of (128 N + 1) x (128 M + 1) samples, one every 256 m,\n"
    "  in metres, the top row the north edge, for N x M grids from (0, 0) at the south-west.\n"
    "Writes NAME.trn, NAME_X_Y.trg and NAME_X_Y.bmp beside it (an existing texture is kept\n"
    "unless --force).\n"
    "textures: loads the terrain's texture table as a flight does (the tiles beside the\n"
    "  terrain file) and writes each texture as PREFIX<name>-0.bmp in the first tile's colours.\n";

// In the textures mode out is a file name prefix, otherwise the terrain file to write. gridsX
// stays 0 until --grids is given, which parse relies on.
struct Options {
  std::string mode, out, tiles, tileList;
  bool force = false, textures = true;
  int gridsX = 0, gridsY = 0;
  std::vector<std::string> inputs;
};

// Options and input files may come in any order after the mode. The mode itself is judged only
// once everything is collected, since each mode needs different options and a different number of
// inputs. A false return makes main print the usage.
bool parse(int argc, char** argv, Options& o) {
  if (argc < 2) return false;
  o.mode = argv[1];
  for (int k = 2; k < argc; ++k) {
    const std::string a = argv[k];
    // Takes the next argument as the option's value and moves k onto it, so the loop does not see
    // it again. A value may itself begin with a dash; only a missing one fails.
    auto value = [&](std::string& out) {
      if (k + 1 >= argc) return false;
      out = argv[++k];
      return true;
    };
    if (a == "--out") {
      if (!value(o.out)) return false;
    } else if (a == "--tiles") {
      if (!value(o.tiles)) return false;
    } else if (a == "--tile-list") {
      if (!value(o.tileList)) return false;
    } else if (a == "--force") {
      o.force = true;
    } else if (a == "--no-textures") {
      o.textures = false;
    } else if (a == "--grids") {
      if (k + 2 >= argc || !tools::parseNumber(argv[k + 1], 1, 256, &o.gridsX) ||
          !tools::parseNumber(argv[k + 2], 1, 256, &o.gridsY))
        return false;
      // Steps over both numbers: with --grids at k = 2 they are arguments 3 and 4, and the loop
      // goes on at 5.
      k += 2;
    } else if (!a.empty() && a[0] == '-') {
      // Reached only after the known options, so this is an unknown one. An input file whose name
      // begins with a dash therefore needs a path in front, such as ./-a.bmp.
      return false;
    } else {
      o.inputs.push_back(a);
    }
  }
  // Decided before the check for --tiles, which this mode does not need.
  if (o.mode == "textures") return !o.out.empty() && o.inputs.size() == 1;
  if (o.out.empty() || (o.textures && o.tiles.empty())) return false;
  if (o.mode == "quadrants") return o.inputs.size() == 4;
  // Testing gridsX alone is enough, as --grids either sets both counts to at least 1 or fails the
  // parse.
  if (o.mode == "heights") return o.inputs.size() == 1 && o.gridsX > 0;
  return false;
}

bool heightMapGrids(const Options& o, std::vector<terrain::BuilderGrid>& grids, std::string& why) {
  HeightImage image;
  if (!readHeightPng(o.inputs[0], image, why)) return false;
  // Samples lie on the corners of the cells, so a line has one more sample than cells: at the 128
  // cells a grid given in the usage, 2 grids need 257.
  const int samplesX = o.gridsX * terrain::kBuilderCells + 1;
  const int samplesY = o.gridsY * terrain::kBuilderCells + 1;
  if (image.width != samplesX || image.height != samplesY) {
    why = o.inputs[0] + ": " + std::to_string(o.gridsX) + " x " + std::to_string(o.gridsY) +
          " grids need " + std::to_string(samplesX) + " x " + std::to_string(samplesY) + " samples";
    return false;
  }
  std::vector<int16_t> heights(image.samples.size());
  for (int j = 0; j < samplesY; ++j)  // the image's top row is the north edge
    for (int i = 0; i < samplesX; ++i) {
      // Turns the rows over so that j = 0 is the south edge: of 129 rows, j = 0 reads image row
      // 128 and j = 128 reads row 0.
      const uint16_t metres =
          image.samples[size_t(samplesY - 1 - j) * size_t(samplesX) + size_t(i)];
      // 32767 is the largest int16_t; a greater sample would turn negative in the cast below.
      if (metres > 32767) {
        why = o.inputs[0] + ": heights above 32767 m";
        return false;
      }
      heights[size_t(j) * size_t(samplesX) + size_t(i)] = int16_t(metres);
    }
  grids = terrain::gridsFromHeightField(heights, o.gridsX, o.gridsY);
  return true;
}

// The colours of the table's first texture, from its file beside the terrain.
bool firstTextureColours(const TerrainDatabase& database, uint8_t colourTable[1024],
                         std::string& why) {
  // No separator is added between folder and name, so directory() has to end with one.
  const std::string path = database.directory() + database.textureEntry(1).name + ".bmp";
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  terrain::MipLevels levels;
  // The iterators read the stream's buffer directly and leave the stream's state alone, so testing
  // it here still tells whether the file opened.
  if (!in || !terrain::readMipLevels(bytes.data(), bytes.size(), 1, levels)) {
    why = path + " is not a texture";
    return false;
  }
  std::copy(levels.colourTable, levels.colourTable + 1024, colourTable);
  return true;
}

// The database is declared before the textures that are given its address, so it is destroyed
// after them. The terrain must be loaded before its textures, as the table of names comes from it.
int dumpTextures(const Options& o) {
  TerrainDatabase database;
  database.fileKind = kTrnFileHost;
  TerrainTextureGFX textures;
  textures.setDatabase(&database);
  std::string why;
  if (!database.loadTerrain(o.inputs[0].c_str())) {
    std::fprintf(stderr, "terrainbuild: cannot read %s\n", o.inputs[0].c_str());
    return 1;
  }
  // Textures that fail to load are only reported; the dump goes on with the rest.
  if (!textures.loadTextures(1))
    std::fprintf(stderr, "terrainbuild: %d textures did not load\n", textures.lastLoadFailures());
  uint8_t colours[1024] = {};
  int written = 0;
  std::vector<std::string> skipped;
  // The order matters: the first call fills the colours that the second one takes. Whichever fails
  // leaves its message in why.
  if (!firstTextureColours(database, colours, why) ||
      !terrain::writeTableTextures(textures, database, o.out, colours, written, skipped, why)) {
    std::fprintf(stderr, "terrainbuild: %s\n", why.c_str());
    return 1;
  }
  for (const std::string& name : skipped)
    std::fprintf(stderr, "terrainbuild: texture \"%s\" names a folder: not written\n",
                 name.c_str());
  std::printf("%d textures written\n", written);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  Options o;
  if (!parse(argc, argv, o)) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  // This mode leaves before the tile list is read, so --tile-list, --tiles and --force are
  // accepted with it but change nothing.
  if (o.mode == "textures") return dumpTextures(o);
  std::string why;
  // The default names stand unless --tile-list is given, when readTextureList gets the same vector
  // to fill.
  std::vector<std::string> tiles = terrain::defaultTileNames();
  if (!o.tileList.empty() && !terrain::readTextureList(o.tileList, tiles, why)) {
    std::fprintf(stderr, "terrainbuild: %s\n", why.c_str());
    return 1;
  }
  std::vector<terrain::BuilderGrid> grids;
  // Only two modes can arrive here: parse refuses unknown names and the textures mode has already
  // returned.
  const bool read = o.mode == "quadrants" ? terrain::readQuadrants(o.inputs, grids, why)
                                          : heightMapGrids(o, grids, why);
  // Each step runs only if the one before succeeded, so why holds the message of the step that
  // failed. Textures come last: when they fail, buildTerrain has already completed.
  if (!read || !terrain::buildTerrain(o.out, grids, tiles, why) ||
      (o.textures && !terrain::makeGridTextures(grids, o.tiles, tiles, o.force, why))) {
    std::fprintf(stderr, "terrainbuild: %s\n", why.c_str());
    return 1;
  }
  return 0;
}
