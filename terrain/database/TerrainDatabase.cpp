#include "terrain/database/TerrainDatabase.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "terrain/files/FileRefusal.h"
#include "terrain/files/GridFileFormat.h"
#include "terrain/files/TrnFileIO.h"
#include "terrain/render/TerrainRender.h"
#include "terrain/render/TerrainRenderGFX.h"
#include "terrain/render/TerrainTexture.h"

namespace {

TerrainRendererFactory rendererFactory = nullptr;
}  // namespace

int32_t octagonalDistance(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  int64_t dx = std::llabs(int64_t(x1) - x0);
  int64_t dy = std::llabs(int64_t(y1) - y0);
  int64_t d = dx <= dy ? dy + (dx >> 1) : dx + (dy >> 1);
  return int32_t(std::min<int64_t>(d, INT32_MAX));
}

TerrainDatabase::TerrainDatabase(int coarseBlocks, int fineBlocks)
    : coarseBlocks_(std::max(coarseBlocks, 0)),
      fineBlocks_(std::max(fineBlocks, 0)),
      textureTable_(kTextureTableSize) {}

TerrainDatabase::~TerrainDatabase() {
  releaseAll();
  changedSquares_.clear();
}

TrnFileIO* TerrainDatabase::createFileIO(int32_t kind) const {
  return createTrnFileIO(kind == 0 ? fileKind : kind, resources);
}

void TerrainDatabase::setLattice(int32_t levelCount, float spacing) {
  levelCount_ = levelCount;
  spacing_ = spacing;
}

bool TerrainDatabase::loadGridInto(Grid& grid, TrnFileIO& io) {
  return grid.loadGrid(io, directory_) != 0;
}

bool TerrainDatabase::loadTerrain(const char* path) {
  std::unique_ptr<TrnFileIO> io(createFileIO(fileKind));
  std::vector<uint8_t> bytes;
  if (!io || !path || !readWholeTrnFile(*io, path, bytes)) return false;
  terrain::TerrainFileContents contents;
  std::string why;
  if (!terrain::parseTerrainFile(bytes.data(), bytes.size(), contents, why)) {
    logTerrainRefusal(AssertLog::format("terrain \"%s\" refused: %s", path, why.c_str()));
    return false;
  }
  // A second load replaces the first one's grids (their blocks go back to the pools).
  changedSquares_.clear();
  grids_.clear();
  std::string full = path;
  size_t split = full.find_last_of("\\/:");
  directory_ = split == std::string::npos ? std::string() : full.substr(0, split + 1);
  fileName_ = split == std::string::npos ? full : full.substr(split + 1);
  header_ = contents.header;
  levelCount_ = contents.levelCount;
  spacing_ = contents.spacing;
  for (const terrain::TerrainGridEntry& entry : contents.grids) {
    auto grid = std::make_unique<Grid>(entry.x, entry.y, this);
    grid->setName(entry.name);
    if (loadGridInto(*grid, *io)) grids_.push_back(std::move(grid));
  }
  setTextureNames(contents.textures);
  return true;
}

bool TerrainDatabase::saveTerrain(const char* path) {
  std::unique_ptr<TrnFileIO> io(createFileIO(fileKind));
  if (!io || !path) return false;
  terrain::TerrainFileContents contents;
  contents.extendedHeader = true;
  contents.header = header_;
  contents.levelCount = levelCount_;
  contents.spacing = spacing_;
  bool ok = true;
  for (const auto& grid : grids_) {
    ok = saveGridFile(grid->data(), grid->name().c_str(), *this) && ok;
    // A loaded grid's name is its full path; the terrain file names the
    // file alone, which a load looks up beside the terrain file.
    const std::string& name = grid->name();
    size_t split = name.find_last_of("\\/:");
    contents.grids.push_back(
        {grid->x(), grid->y(), split == std::string::npos ? name : name.substr(split + 1)});
  }
  for (int k = 1; k <= textureCount_; ++k)
    contents.textures.push_back(textureTable_[size_t(k)].name);
  return writeWholeTrnFile(*io, path, terrain::encodeTerrainFile(contents)) && ok;
}

bool saveGridFile(const terrain::GridData& grid, const char* path,
                  const TerrainDatabase& database) {
  std::unique_ptr<TrnFileIO> io(database.createFileIO(database.fileKind));
  return io && path && writeWholeTrnFile(*io, path, terrain::encodeGridFile(grid));
}

bool TerrainDatabase::addGrid(const std::string& name, int32_t x, int32_t y) {
  std::unique_ptr<TrnFileIO> io(createFileIO(fileKind));
  if (!io) return false;
  auto grid = std::make_unique<Grid>(x, y, this);
  grid->setName(name);
  if (!loadGridInto(*grid, *io)) return false;
  return addGrid(std::move(grid));
}

bool TerrainDatabase::addGrid(std::unique_ptr<Grid> grid) {
  if (!grid || grid->level() != levelCount_ || !grid->hasData()) return false;
  grids_.push_back(std::move(grid));
  for (auto& each : grids_) {
    int32_t half = gridSide() / 2;
    each->distance = octagonalDistance(0, 0, each->x() + half, each->y() + half);
  }
  sortGridsByDistance();
  return true;
}

bool TerrainDatabase::removeGrid(Grid* grid) {
  auto found = std::find_if(grids_.begin(), grids_.end(),
                            [&](const std::unique_ptr<Grid>& each) { return each.get() == grid; });
  if (found == grids_.end()) return false;
  if ((*found)->hasCoarse()) structureChanged_ = true;
  grids_.erase(found);
  return true;
}

void TerrainDatabase::releaseAll() {
  changedSquares_.clear();
  grids_.clear();  // before the pools and the texture set the grids give back to
  clearTextureTable();
  textures_.reset();
  renderer_.reset();
  levelMaps_.clear();
  coarsePool_.clear();
  finePool_.clear();
}

Grid* TerrainDatabase::findGrid(int32_t x, int32_t y) const {
  const int64_t side = gridSide();
  for (const auto& grid : grids_) {
    if (int64_t(x) >= grid->x() && int64_t(x) < grid->x() + side && int64_t(y) >= grid->y() &&
        int64_t(y) < grid->y() + side)
      return grid.get();
  }
  return nullptr;
}

RectI TerrainDatabase::getBounds() const {
  if (grids_.empty()) return RectI(0, 0, 0, 0);
  int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (const auto& grid : grids_) {
    minX = std::min(minX, grid->x());
    minY = std::min(minY, grid->y());
    maxX = std::max(maxX, grid->x());
    maxY = std::max(maxY, grid->y());
  }
  return RectI(minX, maxY + gridSide(), maxX + gridSide(), minY);
}

void TerrainDatabase::clearTextureTable() {
  for (TerrainTextureEntry& entry : textureTable_) entry = {};
  textureCount_ = 0;
}

void TerrainDatabase::setTextureNames(const std::vector<std::string>& names) {
  clearTextureTable();
  textureCount_ = int32_t(std::min<size_t>(names.size(), terrain::kMaxTextureCount));
  for (int k = 0; k < textureCount_; ++k) textureTable_[size_t(k) + 1].name = names[size_t(k)];
}

void TerrainDatabase::setRendererFactory(TerrainRendererFactory factory) {
  rendererFactory = factory;
}

void TerrainDatabase::createRenderer(int32_t kind) {
  // Grids give their blocks (and the textures and grid renderers in them) back first.
  for (auto& grid : grids_)
    if (grid->hasCoarse()) grid->releaseCoarseSquares();
  changedSquares_.clear();
  textures_.reset();
  renderer_.reset();
  if (kind == 0) kind = rendererKind;
  // The drawing kind on the drawing surfaces, unless another is installed.
  TerrainRendererFactory factory = rendererFactory ? rendererFactory : makeTerrainDrawingKind;
  if (kind == 0 || !factory(kind, renderer_, textures_)) {
    renderer_.reset();
    textures_.reset();
    return;
  }
  if (!renderer_) return;
  renderer_->init();
  if (!textures_) return;
  textures_->setDatabase(this);
  renderer_->setTextures(textures_.get());
  buildPools();
}

void TerrainDatabase::buildPools() {
  coarsePool_.assign(size_t(coarseBlocks_) * kCoarseBlockSquares, GridSquare{});
  finePool_.assign(size_t(fineBlocks_) * kFineBlockSquares, GridSquare{});
}
