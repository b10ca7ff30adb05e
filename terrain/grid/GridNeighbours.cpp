#include "terrain/grid/GridNeighbours.h"

namespace {

int cellOf(const Grid& grid) { return grid.database() ? grid.database()->cellSize() : 256; }

}  // namespace

GridSquare* GridNeighbours::probe(const GridSquare& square, Side side, int along) {
  const Grid& grid = *square.owner;
  const int sx = square.sampleX(), sy = square.sampleY(), size = square.cells();
  int i = 0, j = 0;
  switch (side) {
    case Side::Lower: i = sx + along + 1, j = sy - 1; break;
    case Side::Left: i = sx - 1, j = sy + along + 1; break;
    case Side::Upper: i = sx + along + 1, j = sy + size + 1; break;
    case Side::Right: i = sx + size + 1, j = sy + along + 1; break;
  }
  const int extent = 1 << grid.level();
  if (i >= 0 && j >= 0 && i <= extent && j <= extent) return grid.leafAtSample(i, j);
  if (!grid.database()) return nullptr;
  const int cell = cellOf(grid);
  return grid.database()->leafAtWorld(grid.x() + i * cell, grid.y() + j * cell);
}

uint32_t GridNeighbours::omitFlag(Side side) {
  switch (side) {
    case Side::Lower: return GridSquare::kOmitLower;
    case Side::Left: return GridSquare::kOmitLeft;
    case Side::Upper: return GridSquare::kOmitUpper;
    case Side::Right: return GridSquare::kOmitRight;
  }
  return 0;
}

int GridNeighbours::alongStart(const GridSquare& square, Side side) {
  const Grid& grid = *square.owner;
  bool horizontal = side == Side::Lower || side == Side::Upper;
  return horizontal ? grid.x() + square.sampleX() * cellOf(grid)
                    : grid.y() + square.sampleY() * cellOf(grid);
}

int GridNeighbours::alongExtentEnd(const GridSquare& neighbour, Side side) {
  return alongStart(neighbour, side) + neighbour.cells() * cellOf(*neighbour.owner);
}

void GridNeighbours::refreshFlags(GridSquare& leaf) {
  leaf.clearBits(GridSquare::kOmitMask);
  for (Side side : kSides) {
    // A larger neighbour spans the whole side, so one probe finds it.
    GridSquare* neighbour = probe(leaf, side);
    if (neighbour && neighbour->sizeExponent() > leaf.sizeExponent()) leaf.setBits(omitFlag(side));
  }
}

void GridNeighbours::refreshAround(GridSquare& square) {
  const Grid& grid = *square.owner;
  if (square.isLeaf()) {
    refreshFlags(square);
  } else {
    for (int k = 0; k < 4; ++k)
      if (GridSquare* child = grid.childOf(square, k); child && child->isLeaf())
        refreshFlags(*child);
  }
  for (Side side : kSides) forEach(square, side, [](GridSquare& n) { refreshFlags(n); });
}
