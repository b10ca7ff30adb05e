#pragma once
// The leaves across a square's sides, in its own grid or in the streamed
// grid beyond its edge, and the midpoint flags that follow from them: a
// leaf leaves out the midpoint of a side whose neighbouring leaf is larger.

#include "terrain/database/TerrainDatabase.h"
#include "terrain/grid/Grid.h"

enum class Side { Lower, Left, Upper, Right };
inline constexpr Side kSides[] = {Side::Lower, Side::Left, Side::Upper, Side::Right};

class GridNeighbours {
 public:
  // The leaf holding the sample one cell beyond the side, `along` cells from
  // its start plus one; null when no streamed grid is there.
  static GridSquare* probe(const GridSquare& square, Side side, int along = 0);
  // Every leaf along the side, in order.
  template <class Visit>
  static void forEach(const GridSquare& square, Side side, Visit visit);
  static uint32_t omitFlag(Side side);
  // Sets the square's four midpoint flags from its neighbours.
  static void refreshFlags(GridSquare& leaf);
  // After the square was split or merged: the flags of the leaves in it and
  // of those along its sides.
  static void refreshAround(GridSquare& square);

 private:
  static int alongStart(const GridSquare& square, Side side);  // world units
  static int alongExtentEnd(const GridSquare& neighbour, Side side);
};

template <class Visit>
void GridNeighbours::forEach(const GridSquare& square, Side side, Visit visit) {
  const int cell = square.owner->database() ? square.owner->database()->cellSize() : 256;
  const int start = alongStart(square, side);
  const int length = square.cells();
  for (int along = 0; along < length;) {
    GridSquare* neighbour = probe(square, side, along);
    if (!neighbour) return;
    visit(*neighbour);
    int next = (alongExtentEnd(*neighbour, side) - start) / cell;
    along = next > along ? next : along + 1;
  }
}
