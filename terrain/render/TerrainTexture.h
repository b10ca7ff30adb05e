#pragma once
// What the grids ask of the terrain's texture set: each leaf's texture and
// fan coordinates, a streamed grid's own texture, and giving back the
// run-time (dynamic) texture entries a square held. The texture kinds come
// with the terrain's drawing code; tests use fakes.

#include <cstdint>
#include <string>

struct FanRecord;
struct GridSquare;
class TerrainDatabase;

class TerrainTexture {
 public:
  virtual ~TerrainTexture() = default;

  virtual void setDatabase(TerrainDatabase* database) = 0;
  // Loads the bitmap of every texture the terrain file named.
  virtual bool loadTextures(int prefix) = 0;
  // Selects the leaf's texture on the surface; the ten fan records with
  // their texture coordinates (the grid renderer fills the vertices).
  virtual FanRecord* selectSquareTexture(const GridSquare& square) = 0;
  // Loads a grid's own texture (the grid file's path with ".bmp") into a
  // free dynamic entry; 0 when there is none or it cannot be loaded.
  virtual uint16_t loadGridTexture(const std::string& path) = 0;
  virtual bool isDynamic(uint16_t index) const = 0;
  // Gives up one use of a dynamic entry.
  virtual void releaseTexture(uint16_t index) = 0;
};
