#pragma once
// The offline builder of a small terrain: height samples (from 24-bit
// height bitmaps, one per quadrant, or from a height field in metres)
// become level-7 grids with identical shared edges, packed sample normals
// and a placement table that picks one of the transition tiles for every
// leaf cell by the ground classes of its corners; then the grid files, the
// terrain file and, from the tiles, each grid's own 256 x 256 texture.

#include <cstdint>
#include <string>
#include <vector>

#include "terrain/files/GridFileFormat.h"

class TerrainDatabase;
class TerrainTextureGFX;
class UTRandom;

namespace terrain {

inline constexpr int kBuilderLevel = 7;
inline constexpr int kBuilderCells = 1 << kBuilderLevel;  // 128 cells a side
inline constexpr int32_t kBuilderSpacing = 256;           // world units between samples
inline constexpr int32_t kBuilderGridSide = kBuilderCells * kBuilderSpacing;
inline constexpr float kHeightBitmapScale = 6.3f;  // world units per step of blue

struct BuilderGrid {
  int gx = 0, gy = 0;  // position in grid units
  std::string path;    // the grid file
  GridData data;
};

// The 21 transition tiles, texture-table entries 1 to 21.
const std::vector<std::string>& defaultTileNames();

// A 24-bit Windows bitmap of 128 x 128 (or larger) pixels: heights
// trunc(blue x 6.3), the last row and column repeating the ones before.
// False with the reason when it cannot be read.
bool readHeightBitmap(const std::string& path, GridData& out, std::string& why);

// The four quadrants' bitmaps, in the order north-east, north-west,
// south-east, south-west, as the grids (1, 1), (0, 1), (1, 0) and (0, 0).
// A bitmap that cannot be read fails them all: the terrain file would name
// a grid that is not there.
bool readQuadrants(const std::vector<std::string>& paths, std::vector<BuilderGrid>& grids,
                   std::string& why);

// The grids of an N x M height field of (128 N + 1) x (128 M + 1) samples in
// world units, row 0 at y = 0; neighbouring grids share their edge samples.
std::vector<BuilderGrid> gridsFromHeightField(const std::vector<int16_t>& heights, int gridsX,
                                              int gridsY);

// Makes neighbours' shared edges equal: the heights (the right or upper
// neighbour's first column or row copied), or else the normals (the decoded
// normals of every grid that shares a sample, corners too, added,
// normalised and encoded in each).
void stitchGrids(std::vector<BuilderGrid>& grids, bool copyHeights);
void computeNormals(GridData& grid);

// A placement entry for a square's nine heights (points row by row from the
// low corner); 0 when no tile fits.
uint32_t chooseTile(const int heights[9], const std::vector<std::string>& tiles, UTRandom& random);
void buildPlacementTables(std::vector<BuilderGrid>& grids, const std::vector<std::string>& tiles,
                          UTRandom& random);

// "%s_%d_%d.trg" in the output's folder, from the output's name without extension.
std::string gridFilePath(const std::string& outputPath, int gx, int gy);

// Writes every grid file and the terrain file (the old header form); false
// with the reason on the first failure.
bool writeTerrain(const std::string& outputPath, const std::vector<BuilderGrid>& grids,
                  const std::vector<std::string>& tiles, std::string& why);

// The builder's steps after the heights: normals, stitching, tiles (the
// generator seeded with 1), files.
bool buildTerrain(const std::string& outputPath, std::vector<BuilderGrid>& grids,
                  const std::vector<std::string>& tiles, std::string& why);

// Each grid's texture "<grid>.bmp" from its leaf tiles at their 64 x 64
// level, halved to 256 x 256 by the colours nearest the 2 x 2 means, in the
// first tile's colours. An existing texture is kept unless replace is set.
// tileDirectory holds "<name>.bmp" for every tile.
bool makeGridTextures(const std::vector<BuilderGrid>& grids, const std::string& tileDirectory,
                      const std::vector<std::string>& tiles, bool replace, std::string& why);

// A texture list: the count on the first line, then one name a line.
bool readTextureList(const std::string& path, std::vector<std::string>& names, std::string& why);

// An 8-bit bitmap of size x size texels (row 0 first, stored bottom-up) in
// the colours; false when it cannot be written.
bool writeTextureBitmap(const std::string& path, const uint8_t* texels, int size,
                        const uint8_t* colourTable);

// The texture-table dump: every entry from 1 up to the first without a
// bitmap written as an 8-bit bitmap of its level 0 in the colours, named
// "<prefix><name>-0.bmp"; a name longer than 12 characters gets
// "<prefix><name>(2)<entry>-0.bmp" and one longer than 32 "(3)" in its
// place. A name that would reach another folder (holding "/" or "\\")
// is skipped and listed. False with the reason when a bitmap cannot be written.
std::string tableTextureFileName(const std::string& prefix, const std::string& name, int entry);
bool writeTableTextures(const TerrainTextureGFX& textures, const TerrainDatabase& database,
                        const std::string& prefix, const uint8_t* colourTable, int& written,
                        std::vector<std::string>& skipped, std::string& why);

}  // namespace terrain
