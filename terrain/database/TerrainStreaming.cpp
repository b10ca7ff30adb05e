// Lending the pools' square blocks to grids by distance from the camera, and
// the frame's level of detail and drawing.
#include <algorithm>

#include "platform/Clock.h"
#include "terrain/database/TerrainDatabase.h"
#include "terrain/render/GridRender.h"
#include "terrain/render/TerrainRender.h"

void TerrainDatabase::ensureLevelMaps() {
  if (!levelMaps_.empty()) return;
  levelMaps_.resize(size_t(levelCount_ - 1));
  for (int d = 0; d < levelCount_ - 1; ++d) levelMaps_[size_t(d)].assign(size_t(1) << (2 * d), 0);
}

void TerrainDatabase::sortGridsByDistance() {
  // Farthest first, so that drawing goes from far to near.
  std::stable_sort(grids_.begin(), grids_.end(),
                   [](const std::unique_ptr<Grid>& a, const std::unique_ptr<Grid>& b) {
                     return a->distance > b->distance;
                   });
}

void TerrainDatabase::forgetChangedSquares(const Grid& grid, int fromDepth) {
  std::erase_if(changedSquares_, [&](GridSquare* square) {
    return square->owner == &grid && grid.depthOf(*square) >= fromDepth;
  });
}

std::vector<GridSquare*> TerrainDatabase::takeChangedSquares(const Grid& grid) {
  std::vector<GridSquare*> own;
  std::erase_if(changedSquares_, [&](GridSquare* square) {
    if (square->owner != &grid) return false;
    own.push_back(square);
    return true;
  });
  return own;
}

// A block lent before the pools were built (a grid given squares of its
// own) has nothing to clear here.
void TerrainDatabase::freeFineBlock(int slot) {
  if (slot < 0 || slot >= fineBlocks_ || finePool_.empty()) return;
  GridSquare* block = &finePool_[size_t(slot) * kFineBlockSquares];
  for (int k = 0; k < kFineBlockSquares; ++k) block[k].reset();
}

namespace {

int firstFreeBlock(const std::vector<GridSquare>& pool, int blocks, int squaresPerBlock) {
  for (int slot = 0; slot < blocks; ++slot)
    if (!pool[size_t(slot) * size_t(squaresPerBlock)].owner) return slot;
  return -1;
}

// Among the holders of a block of the kind, the one with the oldest stamp
// that is older than this tick (compared across a wrap of the tick), the
// first in list order on a tie; null when every holder was wanted now.
Grid* oldestHolder(const std::vector<std::unique_ptr<Grid>>& grids, uint32_t now, bool fine) {
  Grid* oldest = nullptr;
  for (const auto& grid : grids) {
    bool holds = fine ? grid->hasFine() : grid->hasCoarse();
    uint32_t stamp = fine ? grid->fineStamp : grid->coarseStamp;
    if (!holds || plat::tickDiff(now, stamp) <= 0) continue;
    if (!oldest || plat::tickDiff(fine ? oldest->fineStamp : oldest->coarseStamp, stamp) > 0)
      oldest = grid.get();
  }
  return oldest;
}

}  // namespace

// The first free block, or the least recently wanted holder's; -1 when
// there is neither.
int TerrainDatabase::takeCoarseSlot(uint32_t now) {
  int slot = firstFreeBlock(coarsePool_, coarseBlocks_, kCoarseBlockSquares);
  if (slot >= 0) return slot;
  Grid* oldest = oldestHolder(grids_, now, false);
  return oldest ? oldest->releaseCoarseSquares() : -1;
}

int TerrainDatabase::takeFineSlot(uint32_t now) {
  int slot = firstFreeBlock(finePool_, fineBlocks_, kFineBlockSquares);
  if (slot >= 0) return slot;
  Grid* oldest = oldestHolder(grids_, now, true);
  return oldest ? oldest->releaseFineSquares() : -1;
}

bool TerrainDatabase::refreshGridCaches() {
  if (!renderer_ || grids_.empty()) return false;
  Point3I camera = renderer_->getCameraPosition();
  const int32_t half = gridSide() / 2;
  const int32_t radius = octagonalDistance(0, 0, half, half);
  const uint32_t now = plat::tickMs();
  bool inRange = false;
  for (auto& each : grids_) {
    Grid& grid = *each;
    grid.visible = false;
    grid.needsClipping = false;
    int32_t centreX = grid.x() + half, centreY = grid.y() + half;
    grid.distance = octagonalDistance(camera.x, camera.y, centreX, centreY);
    if (grid.distance >= kCoarseRange) continue;  // keeps what it holds until another needs it
    inRange = true;
    grid.coarseStamp = now;
    if (!grid.hasCoarse()) {
      int slot = takeCoarseSlot(now);
      if (slot < 0) continue;  // every block wanted in this tick: neither refined nor drawn
      grid.takeCoarseSquares(slot, &coarsePool_[size_t(slot) * kCoarseBlockSquares],
                             renderer_->createGridRender());
      structureChanged_ = true;
    }
    if (grid.distance < kFineRange) {
      grid.fineStamp = now;
      if (!grid.hasFine()) {
        int slot = takeFineSlot(now);
        if (slot >= 0) {
          grid.takeFineSquares(slot, &finePool_[size_t(slot) * kFineBlockSquares]);
          structureChanged_ = true;
        }
      }
    }
    uint32_t code =
        renderer_->testSphere(Point3F(float(centreX), float(centreY), 0.0f), float(radius));
    if (code != kSphereOutside) {
      grid.visible = true;
      grid.needsClipping = code != kSphereInside;
    }
  }
  sortGridsByDistance();
  return inRange;
}

void TerrainDatabase::levelOfDetailPass() {
  for (auto& grid : grids_)
    if (grid->hasCoarse()) grid->updateLevelOfDetail(detail_);
  applyAllChanges();
}

int32_t TerrainDatabase::update() {
  // Without a renderer and texture set there is nothing to stream or draw.
  if (!renderer_ || !textures_) return 0;
  if (warmUpPasses_ != 0 && !grids_.empty()) {
    ensureLevelMaps();
    for (; warmUpPasses_ > 0; --warmUpPasses_) {
      if (!refreshGridCaches()) break;
      levelOfDetailPass();
    }
    warmUpPasses_ = 0;
  }
  if (grids_.empty()) return 0;
  ensureLevelMaps();
  if (!refreshGridCaches()) return 0;
  levelOfDetailPass();
  int32_t triangles = 0;
  renderer_->beginDraw(0);
  for (auto& grid : grids_) {
    if (!grid->hasCoarse() || !grid->visible) continue;
    renderer_->setClipping(grid->needsClipping ? 1 : 0);
    triangles += grid->draw();
  }
  renderer_->setClipping(0);
  renderer_->endDraw(0);
  return triangles;
}
