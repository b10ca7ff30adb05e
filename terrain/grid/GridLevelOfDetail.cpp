// A grid's level of detail: which leaves split and which families merge in
// a pass, and the changes that keep neighbouring leaves within one level of
// each other with their midpoints left out against larger neighbours.
#include <algorithm>
#include <cmath>

#include "terrain/database/TerrainDatabase.h"
#include "terrain/grid/Grid.h"
#include "terrain/grid/GridNeighbours.h"
#include "terrain/render/GridRender.h"
#include "terrain/render/TerrainRender.h"

namespace {

constexpr uint8_t kConsidered = 1;  // level-map bits
constexpr uint8_t kMerging = 2;
constexpr int32_t kLowCameraHeight = 900;  // below it, over the grid, the detail is halved

// The edge nearest to the camera cell (or the cell itself inside the span)
// and the edge farther from it; the first edge on a tie.
void nearFar(int camera, int start, int size, int& nearEdge, int& farEdge) {
  int end = start + size;
  if (camera < start) {
    nearEdge = start, farEdge = end;
  } else if (camera > end) {
    nearEdge = end, farEdge = start;
  } else {
    nearEdge = camera;
    farEdge = camera - start >= end - camera ? start : end;
  }
}

}  // namespace

int64_t Grid::splitThreshold(const GridSquare& square, const Point3I& camera, double scale) const {
  const int32_t cell = database_->cellSize();
  int32_t dz = 0;
  if (camera.z > square.largestHeight())
    dz = camera.z - square.largestHeight();
  else if (camera.z < square.smallestHeight())
    dz = square.smallestHeight() - camera.z;
  const int ci = (camera.x - x_) / cell, cj = (camera.y - y_) / cell;
  int nearI, farI, nearJ, farJ;
  nearFar(ci, square.sampleX(), square.cells(), nearI, farI);
  nearFar(cj, square.sampleY(), square.cells(), nearJ, farJ);
  int32_t dNear = octagonalDistance(camera.x, camera.y, x_ + nearI * cell, y_ + nearJ * cell);
  int32_t dFar = octagonalDistance(camera.x, camera.y, x_ + farI * cell, y_ + farJ * cell);
  const int32_t sizeW = square.cells() * cell;
  if (dNear < sizeW / 2 && dz < sizeW) return 0;
  if (scale <= 0.0) scale = 1.0;
  double d;
  if (dz > dFar) {
    d = dFar;
  } else if (dz < dNear) {
    d = dNear;
  } else {
    if (dz == 0) return 0;
    return int64_t(std::trunc(2.0 * dz * detail_ / scale));
  }
  if (d <= 0.0) return 0;
  return int64_t(std::trunc(detail_ * (d * d + double(dz) * dz) / d / scale));
}

// Refused when a leaf next to the parent is finer than its children.
bool Grid::canMerge(GridSquare& parent) {
  const int childSize = parent.sizeExponent() - 1;
  bool allowed = true;
  for (Side side : kSides) {
    GridNeighbours::forEach(parent, side, [&](GridSquare& n) {
      if (n.sizeExponent() < childSize) allowed = false;
    });
    if (!allowed) return false;
  }
  return true;
}

// A split leaves the square's children two levels finer than a larger
// neighbour, which must then split too: refused when one of them cannot.
bool Grid::canSplit(const GridSquare& square, int budget) const {
  if (!hasChildren(square)) return false;
  if (budget <= 0) return false;
  for (Side side : kSides) {
    GridSquare* n = GridNeighbours::probe(square, side);
    if (n && n->sizeExponent() > square.sizeExponent() && !n->owner->canSplit(*n, budget - 1))
      return false;
  }
  return true;
}

void Grid::split(GridSquare& square) {
  for (int k = 0; k < 4; ++k) {
    GridSquare* child = childOf(square, k);
    child->clearBits(GridSquare::kVisible | GridSquare::kOmitMask);
    child->setBits(GridSquare::kLeaf);
    appendLeaf(*child);
  }
  releaseDynamicTextures(square);
  removeLeaf(square);
}

void Grid::merge(GridSquare& parent) {
  for (int k = 0; k < 4; ++k) {
    GridSquare* child = childOf(parent, k);
    releaseDynamicTextures(*child);
    removeLeaf(*child);
  }
  parent.clearBits(GridSquare::kVisible);
  parent.setBits(GridSquare::kLeaf);
  appendLeaf(parent);
  GridNeighbours::refreshAround(parent);
}

void Grid::updateLevelOfDetail(int32_t detail) {
  detail_ = detail;
  TerrainRender* renderer = database_->renderer();
  if (!renderer || !hasCoarse()) return;
  const int mapCount = level() - 1;
  for (int d = 0; d < mapCount; ++d)
    std::fill(database_->levelMap(d).begin(), database_->levelMap(d).end(), 0);
  changed_.clear();
  const Point3I camera = renderer->getCameraPosition();
  const double scale = renderer->getDetailScale();
  const int32_t side = database_->gridSide();
  if (camera.z < kLowCameraHeight && camera.x > x_ && camera.x < x_ + side && camera.y > y_ &&
      camera.y < y_ + side)
    detail_ = std::max(detail_ / 2, 1);

  auto mark = [&](const GridSquare& square) -> uint8_t& {
    int depth = depthOf(square), s = square.sizeExponent();
    return database_->levelMap(depth)[size_t(square.sampleY() >> s) * (size_t(1) << depth) +
                                      size_t(square.sampleX() >> s)];
  };
  for (GridSquare* leaf = leavesHead_; leaf; leaf = leaf->nextLeaf) {
    leaf->clearBits(GridSquare::kVisible);
    GridSquare* parent = parentOf(*leaf);
    if (parent && !(mark(*parent) & kConsidered)) {
      mark(*parent) |= kConsidered;
      int64_t threshold = splitThreshold(*parent, camera, scale);
      bool mergeable = true;
      for (int k = 0; k < 4 && mergeable; ++k) {
        GridSquare* child = childOf(*parent, k);
        mergeable = child->isLeaf() && int64_t(child->error()) < threshold;
      }
      if (mergeable && canMerge(*parent)) {
        changed_.push_back(parent);
        mark(*parent) |= kMerging;
      }
    }
    if (parent && (mark(*parent) & kMerging)) continue;
    if (!hasChildren(*leaf)) continue;
    int64_t threshold = splitThreshold(*leaf, camera, scale);
    uint32_t largest = 0;
    for (int k = 0; k < 4; ++k) largest = std::max(largest, childOf(*leaf, k)->error());
    if (int64_t(largest) >= threshold && canSplit(*leaf, kCoarseDepths + kFineDepths)) {
      leaf->clearBits(GridSquare::kLeaf);
      changed_.push_back(leaf);
      database_->addChangedSquare(*leaf);
    }
  }
  for (GridSquare* square : changed_) {
    if (depthOf(*square) < mapCount && (mark(*square) & kMerging)) {
      merge(*square);
    } else if (!square->isLeaf() && hasChildren(*square)) {
      square->setBits(GridSquare::kLeaf);  // still in the list: split takes it out
      split(*square);
    }
  }
  changed_.clear();
}

void Grid::applyChanges() {
  for (std::vector<GridSquare*> own = database_->takeChangedSquares(*this); !own.empty();
       own = database_->takeChangedSquares(*this)) {
    for (GridSquare* square : own) resolveSplit(*square);
  }
}

void Grid::resolveSplit(GridSquare& square) {
  if (square.owner != this || square.isLeaf() || !hasChildren(square)) return;
  GridNeighbours::refreshAround(square);
  // A neighbour larger than the square is two levels coarser than its
  // children now: it splits in turn.
  for (Side side : kSides) {
    GridSquare* n = GridNeighbours::probe(square, side);
    if (n && n->sizeExponent() > square.sizeExponent() && n->owner->hasChildren(*n)) {
      n->owner->split(*n);
      database_->addChangedSquare(*n);
    }
  }
}

int Grid::draw() {
  GridRender* render = render_.get();
  TerrainRender* renderer = database_->renderer();
  if (!render || !renderer || !hasCoarse()) return 0;
  render->clearMarks();
  render->setNormals(data_.normals.data());
  const int32_t cell = database_->cellSize();
  for (GridSquare* leaf = leavesHead_; leaf; leaf = leaf->nextLeaf) {
    Point3F centre = sampleWorld(pointSample(*leaf, 4));
    int32_t half = (leaf->cells() / 2) * cell;
    float radius = float(octagonalDistance(0, 0, half, half));
    if (!renderer->isSphereVisible(centre.x, centre.y, centre.z, radius)) continue;
    leaf->setBits(GridSquare::kVisible);
    for (int point = 0; point < 9; ++point) render->markVertex(pointIndex(*leaf, point));
  }
  render->transformMarked();
  int triangles = 0;
  for (GridSquare* leaf = leavesHead_; leaf; leaf = leaf->nextLeaf)
    if (leaf->isVisible() && leaf->isLeaf()) triangles += render->drawSquare(*leaf);
  return triangles;
}
