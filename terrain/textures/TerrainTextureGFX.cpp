#include "terrain/textures/TerrainTextureGFX.h"

#include <cstring>

#include "gfx/GFXBitmap.h"
#include "gfx/GFXFunctionTable.h"
#include "gfx/GFXSurface.h"
#include "terrain/database/TerrainDatabase.h"
#include "terrain/files/FileRefusal.h"
#include "terrain/files/TrnFileIO.h"
#include "terrain/grid/Grid.h"
#include "terrain/grid/GridSquare.h"
#include "terrain/textures/TexelHalving.h"
#include "terrain/textures/TileOrientation.h"

namespace {

constexpr int kTileSide = 128;
constexpr int kGridTextureSide = 256;
constexpr int kLeafExponent = 1;  // leaf cells: squares of 2 x 2 cells
constexpr int kLargestComposite = 3;
using gfxmode::kFillSolid;
using gfxmode::kFillTextured;

// Fan positions 0 to 9 show the square's points 4, 0, 1, 2, 5, 8, 7, 6, 3, 0.
constexpr int kFanPointOrder[kFanPoints] = {4, 0, 1, 2, 5, 8, 7, 6, 3, 0};

bool usesTextures(int32_t mode) {
  return mode == 1 || mode == 4 || mode == 7 || mode == 9 || mode == 10;
}

}  // namespace

TerrainTextureGFX::TerrainTextureGFX() : entries_(kTextureTableSize) { buildFanSets(); }

TerrainTextureGFX::~TerrainTextureGFX() = default;

void TerrainTextureGFX::setDatabase(TerrainDatabase* database) { database_ = database; }

void TerrainTextureGFX::buildFanSets() {
  for (int code = 0; code < terrain::kOrientationCount; ++code)
    for (int j = 0; j < kFanPoints; ++j) {
      const int point = kFanPointOrder[j];
      FanRecord& record = fanSets_[code][j];
      record = FanRecord{};
      terrain::tilePositionOf(code, float(point % 3) * 0.5f, float(point / 3) * 0.5f, &record.u,
                              &record.v);
    }
}

const uint8_t* TerrainTextureGFX::levelPixels(int entry, int level) const {
  if (!bitmap(entry)) return nullptr;
  const Entry& e = entries_[size_t(entry)];
  if (level < 0 || level >= e.levels) return nullptr;
  size_t offset = 0;
  for (int l = 0; l < level; ++l) offset += size_t(e.side >> l) * size_t(e.side >> l);
  return e.block.data() + offset;
}

void TerrainTextureGFX::clearEntry(int entry) { entries_[size_t(entry)] = Entry{}; }

void TerrainTextureGFX::setEntry(int entry, const std::vector<std::vector<uint8_t>>& levels,
                                 int width, int height) {
  Entry& e = entries_[size_t(entry)];
  e = Entry{};
  size_t total = 0;
  for (const auto& level : levels) total += level.size();
  e.block.reserve(total);
  for (const auto& level : levels) e.block.insert(e.block.end(), level.begin(), level.end());
  e.side = width;
  e.levels = int(levels.size());
  // The bitmap keeps its own level 0, with the spare rows the fillers read past its edge.
  e.bitmap.reset(GFXBitmap::create(width, height, 8));
  if (!e.bitmap) return;
  for (int row = 0; row < height; ++row)
    std::memcpy(e.bitmap->row(row), levels[0].data() + size_t(row) * size_t(width), size_t(width));
}

bool TerrainTextureGFX::loadTextureFile(const std::string& path, int entry) {
  if (!database_ || entry <= 0 || entry >= kTextureTableSize) return false;
  std::unique_ptr<TrnFileIO> io(database_->createFileIO(database_->fileKind));
  std::vector<uint8_t> bytes;
  if (!io || !readWholeTrnFile(*io, path.c_str(), bytes)) return false;
  terrain::MipLevels levels;
  if (!terrain::readMipLevels(bytes.data(), bytes.size(), terrain::kTextureLevels, levels)) {
    logTerrainRefusal(AssertLog::format("texture \"%s\" refused: not a MIP file", path.c_str()));
    return false;
  }
  // An entry's levels are side x side: the composites read a tile's levels so.
  if (levels.description.width != levels.description.height) {
    logTerrainRefusal(AssertLog::format("texture \"%s\" refused: %d x %d is not square",
                                        path.c_str(), levels.description.width,
                                        levels.description.height));
    return false;
  }
  setEntry(entry, levels.levels, levels.description.width, levels.description.height);
  return bitmap(entry) != nullptr;
}

bool TerrainTextureGFX::loadTextures(int prefix) {
  lastFailures_ = -1;
  if (!database_ || database_->textureCount() == 0) return false;
  const std::string folder = prefix == 1 ? database_->directory() : std::string();
  lastFailures_ = 0;
  for (auto& e : entries_) e = Entry{};
  for (int k = 1; k <= database_->textureCount(); ++k) {
    const std::string path = folder + database_->textureEntry(k).name + ".bmp";
    if (!loadTextureFile(path, k)) {
      logTerrainRefusal(AssertLog::format("terrain texture \"%s\" not loaded", path.c_str()));
      ++lastFailures_;
    }
  }
  buildFanSets();
  return lastFailures_ == 0;
}

bool TerrainTextureGFX::isDynamic(uint16_t index) const {
  return database_ && index > database_->textureCount() && index < kTextureTableSize;
}

int TerrainTextureGFX::findFreeTextureEntry() const {
  // Past the tiles: a tile that failed to load keeps its entry.
  const int first = database_ ? database_->textureCount() + 1 : 1;
  for (int k = first; k < kTextureTableSize; ++k)
    if (!entries_[size_t(k)].bitmap) return k;
  return 0;
}

void TerrainTextureGFX::releaseTexture(uint16_t index) {
  if (!isDynamic(index)) return;
  TerrainTextureEntry& entry = database_->textureEntry(index);
  if (entry.useCount == 0) return;
  if (--entry.useCount > 0) return;
  clearEntry(index);
  entry.name.clear();
}

uint16_t TerrainTextureGFX::loadGridTexture(const std::string& path) {
  if (!database_) return 0;
  const int entry = findFreeTextureEntry();
  if (entry == 0 || !loadTextureFile(path, entry)) return 0;
  TerrainTextureEntry& table = database_->textureEntry(entry);
  table.useCount = 1;
  table.name = path;
  return uint16_t(entry);
}

// The key of a square's arrangement: each leaf cell's tile name and
// orientation digit, children in order (x before y), recursively.
bool TerrainTextureGFX::squareKey(const GridSquare& square, std::string& key) const {
  const Grid* grid = square.owner;
  if (!grid) return false;
  if (square.sizeExponent() == kLeafExponent) {
    const TextureRef ref = textureRefOf(square, 1);
    if (ref.index == 0 || ref.index > database_->textureCount() || !bitmap(ref.index)) return false;
    key += database_->textureEntry(ref.index).name;
    key += char('0' + ref.orientation);
    return true;
  }
  for (int k = 0; k < 4; ++k) {
    const GridSquare* child = grid->childOf(square, k);
    if (!child || !squareKey(*child, key)) return false;
  }
  return true;
}

uint16_t TerrainTextureGFX::composeSquareTexture(GridSquare& square) {
  const int s = square.sizeExponent();
  const Grid* grid = square.owner;
  if (!database_ || !grid || s < 2 || s > kLargestComposite) return 0;
  std::string key;
  if (!squareKey(square, key)) return 0;
  for (int k = database_->textureCount() + 1; k < kTextureTableSize; ++k) {
    TerrainTextureEntry& entry = database_->textureEntry(k);
    if (entry.useCount > 0 && entries_[size_t(k)].bitmap && entry.name == key) {
      ++entry.useCount;
      setTextureRef(square, 1, {uint16_t(k), 0});
      return uint16_t(k);
    }
  }
  const int entry = findFreeTextureEntry();
  if (entry == 0) return 0;
  // Leaf cells across the square, and the side of each in the composite's levels.
  const int across = 1 << (s - kLeafExponent);
  const int leafColumn = square.sampleX() >> kLeafExponent,
            leafRow = square.sampleY() >> kLeafExponent;
  const int leafDepth = grid->level() - kLeafExponent;
  std::vector<std::vector<uint8_t>> levels;
  for (int level = 0; level < terrain::kTextureLevels; ++level) {
    const int side = kTileSide >> level, place = side / across;
    std::vector<uint8_t> texels(size_t(side) * size_t(side), 0);
    int tileLevel = 0;
    while ((kTileSide >> tileLevel) > place) ++tileLevel;
    bool placed = true;
    for (int b = 0; b < across && placed; ++b)
      for (int a = 0; a < across && placed; ++a) {
        const GridSquare* leaf = grid->squareAt(leafDepth, leafColumn + a, leafRow + b);
        const TextureRef ref = leaf ? textureRefOf(*leaf, 1) : TextureRef{};
        const uint8_t* tile = ref.index ? levelPixels(ref.index, tileLevel) : nullptr;
        if (!tile || (entries_[size_t(ref.index)].side >> tileLevel) != place) {
          placed = false;
          break;
        }
        terrain::transformTile(ref.orientation, tile, place,
                               texels.data() + size_t(b) * place * side + size_t(a) * place, side);
      }
    // Smaller than the tiles' chain goes: every second texel of the level before.
    if (!placed) {
      if (level == 0) return 0;
      terrain::halveBySampling(levels.back().data(), side * 2, side * 2, texels.data());
    }
    levels.push_back(std::move(texels));
  }
  setEntry(entry, levels, kTileSide, kTileSide);
  if (!bitmap(entry)) return 0;
  TerrainTextureEntry& table = database_->textureEntry(entry);
  table.name = key;
  table.useCount = 1;
  setTextureRef(square, 1, {uint16_t(entry), 0});
  return uint16_t(entry);
}

// The colour goes after the fill mode: a change of fill mode may reset the
// fill colour (the OpenGL surface makes it white).
void TerrainTextureGFX::fillSolid() {
  surface_->setFillMode(kFillSolid);
  surface_->getFunctionTable()->setTextureOption(surface_, 0);
  surface_->getFunctionTable()->setFillColorIndex(surface_, kUntexturedColour, 0xFFFFFFFFu);
}

FanRecord* TerrainTextureGFX::selectSquareTexture(const GridSquare& square) {
  const int32_t mode = database_ ? database_->textureSetMode : 0;
  const int s = square.sizeExponent();
  const Grid* grid = square.owner;
  TextureRef ref;
  if (usesTextures(mode) && grid) {
    const GridSquare& holder = s > kLargestComposite && grid->root() ? *grid->root() : square;
    ref = textureRefOf(holder, 1);
    // A composite is recorded in the square, which lives in the database's pool.
    if (ref.index == 0) ref = {composeSquareTexture(const_cast<GridSquare&>(holder)), 0};
    if (surface_) {
      GFXBitmap* texture = ref.index ? bitmap(ref.index) : nullptr;
      if (texture) {
        surface_->setFillMode(kFillTextured);
        surface_->getFunctionTable()->setTextureOption(surface_, 1);
        surface_->setTexture(texture);
      } else {
        fillSolid();
      }
    }
  } else if (mode == 5 && surface_) {
    fillSolid();
  }
  if (s > kLargestComposite) {
    // The square's part of the grid's own texture: two texels a cell.
    const float scale = 1.0f / float(kGridTextureSide);
    const float size = float(2 << s);
    for (int j = 0; j < kFanPoints; ++j) {
      const int point = kFanPointOrder[j];
      scratch_[j] = FanRecord{};
      scratch_[j].u = (2.0f * float(square.sampleX()) + float(point % 3) * 0.5f * size) * scale;
      scratch_[j].v = (2.0f * float(square.sampleY()) + float(point / 3) * 0.5f * size) * scale;
    }
    return scratch_;
  }
  return fanSets_[ref.orientation & 7];
}
