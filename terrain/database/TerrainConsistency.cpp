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

// Runs `mend` on every leaf of every streamed grid that has a neighbour more
// than one level larger, until one round mends nothing.
template <class Mend>
void TerrainDatabase::mendLevelGaps(Mend mend) {
  for (bool changed = true; changed;) {
    changed = false;
    for (auto& grid : grids_) {
      if (!grid->hasCoarse()) continue;
      for (GridSquare* leaf : leavesOf(*grid)) {
        if (!leaf->isLeaf()) continue;
        if (GridSquare* n = muchLargerNeighbour(*leaf)) changed = mend(*grid, *leaf, *n) || changed;
      }
    }
  }
}

void TerrainDatabase::restoreConsistency() {
  // First the coarser side of every gap splits where it can (a grid that
  // just came in starts from its root)...
  mendLevelGaps([](Grid&, GridSquare&, GridSquare& larger) {
    if (!larger.owner->hasChildren(larger)) return false;
    larger.owner->split(larger);
    return true;
  });
  // ...then what is left (next to a grid that gave its fine squares up)
  // coarsens the finer side. Leaves only grow here, so this ends.
  mendLevelGaps([](Grid& grid, GridSquare& leaf, GridSquare& larger) {
    GridSquare* ancestor = &leaf;
    while (ancestor->sizeExponent() < larger.sizeExponent() - 1)
      ancestor = grid.parentOf(*ancestor);
    grid.collapse(*ancestor);
    return true;
  });
  for (auto& grid : grids_) {
    if (!grid->hasCoarse()) continue;
    for (GridSquare* leaf = grid->firstLeaf(); leaf; leaf = leaf->nextLeaf)
      GridNeighbours::refreshFlags(*leaf);
  }
  changedSquares_.clear();
}
