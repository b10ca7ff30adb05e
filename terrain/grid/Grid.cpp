#include "terrain/grid/Grid.h"

#include <algorithm>
#include <cstdlib>

#include "terrain/database/TerrainDatabase.h"
#include "terrain/files/FileRefusal.h"
#include "terrain/files/TerrainFileFormat.h"
#include "terrain/files/TrnFileIO.h"
#include "terrain/render/GridRender.h"
#include "terrain/render/TerrainTexture.h"

int squareOffsetInBlock(int depth) {
  static constexpr int kOffsets[] = {0, 1, 5, 21, 0, 256, 1280};
  return depth >= 0 && depth < 7 ? kOffsets[depth] : 0;
}

Grid::Grid(int32_t x, int32_t y, TerrainDatabase* database) : x_(x), y_(y), database_(database) {}

Grid::~Grid() {
  // The blocks belong to the database's pools; they become free again.
  if (hasCoarse()) releaseCoarseSquares();
}

size_t Grid::loadGrid(TrnFileIO& io, const std::string& directory) {
  std::string path = directory + name_;
  if (path.size() > terrain::kMaxPathLength) {
    logTerrainRefusal(AssertLog::format(
        "grid \"%s\" refused: its path is longer than 255 characters", name_.c_str()));
    return 0;
  }
  std::vector<uint8_t> bytes;
  if (!readWholeTrnFile(io, path.c_str(), bytes)) {
    logTerrainRefusal(
        AssertLog::format("grid \"%s\" refused: the file cannot be read", path.c_str()));
    return 0;
  }
  std::string why;
  if (!terrain::parseGridFile(bytes.data(), bytes.size(), data_, why)) {
    logTerrainRefusal(AssertLog::format("grid \"%s\" refused: %s", path.c_str(), why.c_str()));
    data_ = {};
    return 0;
  }
  name_ = path;
  return data_.heights.size();
}

// ---- Squares and their blocks ----

void Grid::initSquare(GridSquare& square, int sampleX, int sampleY, int depth) {
  const int n = level();
  const int s = n - depth;
  square.reset();
  square.owner = this;
  square.position = uint32_t(sampleX & 0xFF) | (uint32_t(sampleY & 0xFF) << 8);
  square.shape |= uint32_t(s);
  if (s > 1) {
    uint32_t column = uint32_t(sampleX >> s) * 2;
    uint32_t row = uint32_t(sampleY >> s) * 2;
    square.shape |= (column & 0xFF) << GridSquare::kChildColumnShift;
    square.shape |= (row & 0xFF) << GridSquare::kChildRowShift;
  }
  int h[9];
  int16_t largest = INT16_MIN, smallest = INT16_MAX;
  for (int point = 0; point < 9; ++point) {
    int half = 1 << (s - 1);
    int16_t height = data_.height(sampleX + (point % 3) * half, sampleY + (point / 3) * half);
    h[point] = height;
    largest = std::max(largest, height);
    smallest = std::min(smallest, height);
  }
  square.range = uint32_t(uint16_t(largest)) | (uint32_t(uint16_t(smallest)) << 16);
  // How far the midpoints and the centre lie from the two triangles of the
  // corners: what drawing the parent instead would cost.
  int error = std::max({std::abs(h[1] - (h[0] + h[2]) / 2), std::abs(h[3] - (h[0] + h[6]) / 2),
                        std::abs(h[5] - (h[2] + h[8]) / 2), std::abs(h[7] - (h[8] + h[6]) / 2),
                        std::abs(h[4] - (h[6] + h[2]) / 2), std::abs(h[4] - (h[8] + h[0]) / 2)});
  square.position |= uint32_t(std::min(error, 0xFFFF)) << 16;
  for (int k = 0; k < terrain::kPlacementTableCount; ++k) {
    if (data_.tableLevels[k] != s) continue;
    uint32_t entry =
        data_.tables[k][size_t(sampleY >> s) * (size_t(1) << (n - s)) + size_t(sampleX >> s)];
    setTextureRef(square, 1, {uint16_t(entry & 0x1FFF), uint8_t((entry >> 16) & 7)});
    break;
  }
}

void Grid::buildDepths(GridSquare* block, int firstDepth, int depthCount) {
  for (int depth = firstDepth; depth < firstDepth + depthCount; ++depth) {
    int k = 1 << depth;
    int step = 1 << (level() - depth);
    GridSquare* squares = block + squareOffsetInBlock(depth);
    for (int m = 0; m < k * k; ++m) initSquare(squares[m], (m % k) * step, (m / k) * step, depth);
  }
}

void Grid::takeCoarseSquares(int slot, GridSquare* block, GridRender* render) {
  coarseSlot_ = slot;
  coarse_ = block;
  buildDepths(block, 0, kCoarseDepths);
  render_.reset(render);
  if (render_) render_->useSquares(block + squareOffsetInBlock(3), 4);
  GridSquare& top = *root();
  top.setBits(GridSquare::kLeaf);
  TerrainTexture* textures = database_ ? database_->textures() : nullptr;
  if (textures) {
    std::string path = name_;
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of("\\/");
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.resize(dot);
    if (uint16_t entry = textures->loadGridTexture(path + ".bmp"))
      setTextureRef(top, 1, {entry, 0});
  }
  leavesHead_ = leavesTail_ = nullptr;
  leafCount_ = 0;
  changed_.clear();
  appendLeaf(top);
}

int Grid::releaseCoarseSquares() {
  if (!hasCoarse()) return -1;
  if (hasFine()) database_->freeFineBlock(releaseFineSquares());
  int slot = coarseSlot_;
  dropAllLeaves();
  TerrainTexture* textures = database_ ? database_->textures() : nullptr;
  TextureRef own = textureRefOf(*root(), 1);
  if (textures && own.index && textures->isDynamic(own.index)) textures->releaseTexture(own.index);
  if (database_) database_->forgetChangedSquares(*this);
  for (int k = 0; k < kCoarseBlockSquares; ++k) coarse_[k].reset();
  render_.reset();
  coarseSlot_ = -1;
  coarse_ = nullptr;
  return slot;
}

void Grid::takeFineSquares(int slot, GridSquare* block) {
  fineSlot_ = slot;
  fine_ = block;
  buildDepths(block, kCoarseDepths, kFineDepths);
  if (render_) render_->useSquares(block + squareOffsetInBlock(6), kFullStoreExponent);
}

int Grid::releaseFineSquares() {
  if (!hasFine()) return -1;
  coarsenToCoarseDepths();
  if (database_) database_->forgetChangedSquares(*this, kCoarseDepths);
  int slot = fineSlot_;
  for (int k = 0; k < kFineBlockSquares; ++k) fine_[k].reset();
  fineSlot_ = -1;
  fine_ = nullptr;
  if (render_) render_->useSquares(coarse_ + squareOffsetInBlock(3), 4);
  return slot;
}

// Every leaf deeper than 3 gives way to its depth-3 ancestor.
void Grid::coarsenToCoarseDepths() {
  std::vector<GridSquare*> deep;
  for (GridSquare* leaf = leavesHead_; leaf; leaf = leaf->nextLeaf)
    if (depthOf(*leaf) >= kCoarseDepths) deep.push_back(leaf);
  for (GridSquare* leaf : deep) {
    GridSquare* ancestor = leaf;
    while (depthOf(*ancestor) >= kCoarseDepths) ancestor = parentOf(*ancestor);
    releaseDynamicTextures(*leaf);
    removeLeaf(*leaf);
    if (!ancestor->isLeaf()) {
      ancestor->setBits(GridSquare::kLeaf);
      ancestor->clearBits(GridSquare::kVisible);
      appendLeaf(*ancestor);
    }
  }
  changed_.erase(std::remove_if(changed_.begin(), changed_.end(),
                                [&](GridSquare* q) { return depthOf(*q) >= kCoarseDepths; }),
                 changed_.end());
  // (Neighbours' midpoint flags along the coarsened leaves are mended by the
  // database's consistency pass that follows every block change.)
}

void Grid::collapse(GridSquare& square) {
  if (square.isLeaf()) return;
  const int s = square.sizeExponent();
  const int sx = square.sampleX(), sy = square.sampleY();
  for (GridSquare* leaf = leavesHead_; leaf;) {
    GridSquare* next = leaf->nextLeaf;
    if (leaf->sizeExponent() < s && leaf->sampleX() >= sx && leaf->sampleX() < sx + (1 << s) &&
        leaf->sampleY() >= sy && leaf->sampleY() < sy + (1 << s)) {
      releaseDynamicTextures(*leaf);
      removeLeaf(*leaf);
    }
    leaf = next;
  }
  square.clearBits(GridSquare::kVisible);
  square.setBits(GridSquare::kLeaf);
  appendLeaf(square);
}

void Grid::dropAllLeaves() {
  for (GridSquare* leaf = leavesHead_; leaf;) {
    GridSquare* next = leaf->nextLeaf;
    releaseDynamicTextures(*leaf);
    leaf->clearBits(GridSquare::kLeaf);
    leaf->previousLeaf = leaf->nextLeaf = nullptr;
    leaf = next;
  }
  leavesHead_ = leavesTail_ = nullptr;
  leafCount_ = 0;
  changed_.clear();
}

void Grid::releaseDynamicTextures(GridSquare& square) {
  TerrainTexture* textures = database_ ? database_->textures() : nullptr;
  if (!textures || depthOf(square) == 0) return;  // the root's own texture stays with the block
  for (int k = 1; k <= 4; ++k) {
    TextureRef ref = textureRefOf(square, k);
    if (ref.index && textures->isDynamic(ref.index)) {
      textures->releaseTexture(ref.index);
      clearTextureRef(square, k);
    }
  }
}

// ---- Navigation ----

GridSquare* Grid::squareAt(int depth, int column, int row) const {
  int k = 1 << depth;
  if (column < 0 || row < 0 || column >= k || row >= k) return nullptr;
  GridSquare* block = depth < kCoarseDepths ? coarse_ : fine_;
  if (!block || depth >= kCoarseDepths + kFineDepths) return nullptr;
  return block + squareOffsetInBlock(depth) + row * k + column;
}

GridSquare* Grid::parentOf(const GridSquare& square) const {
  int depth = depthOf(square);
  if (depth == 0) return nullptr;
  int s = square.sizeExponent();
  return squareAt(depth - 1, square.sampleX() >> (s + 1), square.sampleY() >> (s + 1));
}

GridSquare* Grid::childOf(const GridSquare& square, int k) const {
  int s = square.sizeExponent();
  if (s <= 1) return nullptr;
  int column = (square.sampleX() >> s) * 2 + (k & 1);
  int row = (square.sampleY() >> s) * 2 + (k >> 1);
  return squareAt(depthOf(square) + 1, column, row);
}

int Grid::childNumber(const GridSquare& square) {
  int s = square.sizeExponent();
  return ((square.sampleX() >> s) & 1) + 2 * ((square.sampleY() >> s) & 1);
}

GridSquare* Grid::leafAtSample(int i, int j) const {
  int side = 1 << level();
  if (!coarse_ || i < 0 || j < 0 || i > side || j > side) return nullptr;
  GridSquare* square = root();
  while (square && !square->isLeaf()) {
    int half = 1 << (square->sizeExponent() - 1);
    int k = (i >= square->sampleX() + half ? 1 : 0) + (j >= square->sampleY() + half ? 2 : 0);
    square = childOf(*square, k);
  }
  return square;
}

SamplePoint Grid::pointSample(const GridSquare& square, int point) const {
  int half = 1 << (square.sizeExponent() - 1);
  SamplePoint sample;
  sample.i = square.sampleX() + (point % 3) * half;
  sample.j = square.sampleY() + (point / 3) * half;
  sample.height = data_.height(sample.i, sample.j);
  return sample;
}

Point3F Grid::sampleWorld(const SamplePoint& sample) const {
  int32_t cell = database_ ? database_->cellSize() : 256;
  return Point3F(float(x_ + sample.i * cell), float(y_ + sample.j * cell), sample.height);
}

int Grid::pointIndex(const GridSquare& square, int point) const {
  if (!render_) return -1;
  SamplePoint sample = pointSample(square, point);
  return render_->vertexIndex(sample.i, sample.j);
}

// ---- The leaves list ----

void Grid::appendLeaf(GridSquare& square) {
  square.previousLeaf = leavesTail_;
  square.nextLeaf = nullptr;
  if (leavesTail_)
    leavesTail_->nextLeaf = &square;
  else
    leavesHead_ = &square;
  leavesTail_ = &square;
  ++leafCount_;
}

void Grid::removeLeaf(GridSquare& square) {
  if (square.previousLeaf)
    square.previousLeaf->nextLeaf = square.nextLeaf;
  else if (leavesHead_ == &square)
    leavesHead_ = square.nextLeaf;
  else
    return;  // not in the list
  if (square.nextLeaf)
    square.nextLeaf->previousLeaf = square.previousLeaf;
  else
    leavesTail_ = square.previousLeaf;
  square.previousLeaf = square.nextLeaf = nullptr;
  square.clearBits(GridSquare::kLeaf);
  --leafCount_;
}
