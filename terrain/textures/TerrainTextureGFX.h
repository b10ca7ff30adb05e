#pragma once
// The terrain's texture set on a drawing surface: the tiles the terrain
// file names (MIP files beside it), each streamed grid's own texture, and
// composites of the tiles under squares of 4 and 8 cells, built on first
// use and shared by their arrangement while squares use them. For every
// leaf about to be drawn it sets the surface's fill and texture and gives
// the fan's texture coordinates.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "terrain/render/GridRender.h"
#include "terrain/render/TerrainTexture.h"
#include "terrain/textures/MipLevels.h"

class GFXBitmap;
class GFXSurface;

class TerrainTextureGFX final : public TerrainTexture {
 public:
  // The palette colour of squares drawn without a texture.
  static constexpr uint8_t kUntexturedColour = 16;

  TerrainTextureGFX();
  ~TerrainTextureGFX() override;

  void setDatabase(TerrainDatabase* database) override;
  bool loadTextures(int prefix) override;
  FanRecord* selectSquareTexture(const GridSquare& square) override;
  uint16_t loadGridTexture(const std::string& path) override;
  bool isDynamic(uint16_t index) const override;
  void releaseTexture(uint16_t index) override;

  // The surface the selection sets its fill and texture on.
  void setSurface(GFXSurface* surface) { surface_ = surface; }
  // Number of tiles that failed in the last loadTextures, -1 when there
  // was nothing to load.
  int lastLoadFailures() const { return lastFailures_; }

  // Reads a MIP file through the database's file access into the entry;
  // false when it cannot be read, is no MIP file, is not square or is larger
  // than 256 x 256.
  bool loadTextureFile(const std::string& path, int entry);
  // The first dynamic entry without a bitmap, 0 when there is none.
  int findFreeTextureEntry() const;
  // Builds (or shares) the composite of a square of 4 or 8 cells and gives
  // the square its entry; 0 when it cannot.
  uint16_t composeSquareTexture(GridSquare& square);

  GFXBitmap* bitmap(int entry) const {
    return entry > 0 && entry < int(entries_.size()) ? entries_[size_t(entry)].bitmap.get()
                                                     : nullptr;
  }
  const uint8_t* levelPixels(int entry, int level) const;
  const FanRecord* fanSet(int code) const { return fanSets_[code & 7]; }

 private:
  struct Entry {
    std::unique_ptr<GFXBitmap> bitmap;
    std::vector<uint8_t> block;  // every level, one after another
    int side = 0;                // level 0's width
    int levels = 0;
  };
  void setEntry(int entry, const std::vector<std::vector<uint8_t>>& levels, int width, int height);
  void clearEntry(int entry);
  void buildFanSets();
  bool squareKey(const GridSquare& square, std::string& key) const;
  // Solid fill in the untextured colour for a square without a texture.
  void fillSolid();

  TerrainDatabase* database_ = nullptr;
  GFXSurface* surface_ = nullptr;
  std::vector<Entry> entries_;
  FanRecord fanSets_[8][kFanPoints];
  FanRecord scratch_[kFanPoints];
  int lastFailures_ = -1;
};
