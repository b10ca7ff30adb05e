// After the level-of-detail pass: every grid resolves its splits, and after
// a block was taken or given up the leaves of all streamed grids are brought
// back to within one level of their neighbours.
#include <algorithm>

#include "terrain/database/TerrainDatabase.h"
#include "terrain/grid/GridNeighbours.h"

namespace {

std::vector<GridSquare*> leavesOf(const Grid& grid) {
  std::vector<GridSquare*> leaves;
  leaves.reserve(size_t(grid.leafCount()));
  for (GridSquare* leaf = grid.firstLeaf(); leaf; leaf = leaf->nextLeaf) leaves.push_back(leaf);
  return leaves;
}

// A neighbour of the leaf more than one level larger, or null.
GridSquare* muchLargerNeighbour(const GridSquare& leaf) {
  for (Side side : kSides) {
    GridSquare* n = GridNeighbours::probe(leaf, side);
    if (n && n->sizeExponent() >= leaf.sizeExponent() + 2) return n;
  }
  return nullptr;
}

}  // namespace

void TerrainDatabase::applyAllChanges() {
  // Forced splits may land in grids already done, so go round until none is left.
  while (!changedSquares_.empty()) {
    std::erase_if(changedSquares_,
                  [](GridSquare* s) { return !s->owner || !s->owner->hasCoarse(); });
    for (auto& grid : grids_)
      if (grid->hasCoarse()) grid->applyChanges();
  }
  if (structureChanged_) restoreConsistency();
  structureChanged_ = false;
}

void TerrainDatabase::restoreConsistency() {
  // First the coarser side of every gap splits where it can (a grid that
  // just came in starts from its root)...
  for (bool changed = true; changed;) {
    changed = false;
    for (auto& grid : grids_) {
      if (!grid->hasCoarse()) continue;
      for (GridSquare* leaf : leavesOf(*grid)) {
        if (!leaf->isLeaf()) continue;
        GridSquare* n = muchLargerNeighbour(*leaf);
        if (n && n->owner->hasChildren(*n)) {
          n->owner->split(*n);
          changed = true;
        }
      }
    }
  }
  // ...then what is left (a grid that gave its fine squares up) coarsens
  // the finer side. Leaves only go up here, so this ends.
  for (bool changed = true; changed;) {
    changed = false;
    for (auto& grid : grids_) {
      if (!grid->hasCoarse()) continue;
      for (GridSquare* leaf : leavesOf(*grid)) {
        if (!leaf->isLeaf()) continue;
        GridSquare* n = muchLargerNeighbour(*leaf);
        if (!n) continue;
        GridSquare* ancestor = leaf;
        while (ancestor->sizeExponent() < n->sizeExponent() - 1)
          ancestor = grid->parentOf(*ancestor);
        grid->collapse(*ancestor);
        changed = true;
      }
    }
  }
  for (auto& grid : grids_) {
    if (!grid->hasCoarse()) continue;
    for (GridSquare* leaf = grid->firstLeaf(); leaf; leaf = leaf->nextLeaf)
      GridNeighbours::refreshFlags(*leaf);
  }
  changedSquares_.clear();
}
