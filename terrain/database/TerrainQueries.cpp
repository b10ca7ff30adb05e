// The database's height, normal and ground-class queries.
#include <cmath>

#include "terrain/database/TerrainDatabase.h"
#include "terrain/render/TerrainRender.h"
#include "terrain/textures/TileOrientation.h"

namespace {

struct WorldPoint {
  double x, y, z;
};

struct Triangle {
  WorldPoint a, b, c;
  WorldPoint normal() const {  // (b - a) x (c - a)
    double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    return {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
  }
  // The height of the plane through the triangle above (x, y).
  double heightAt(double x, double y) const {
    WorldPoint n = normal();
    if (n.z == 0.0) return a.z;
    return a.z + ((a.x - x) * n.x + (a.y - y) * n.y) / n.z;
  }
};

struct Sampler {
  const Grid& grid;
  double cell;
  WorldPoint at(int i, int j) const {
    return {grid.x() + i * cell, grid.y() + j * cell, double(grid.data().height(i, j))};
  }
};

// The triangle of the finest triangulation that holds the point. The
// diagonals of every 2 x 2 block of cells meet at its centre sample.
Triangle finestTriangle(const Grid& grid, double cell, int32_t x, int32_t y) {
  Sampler s{grid, cell};
  double u = (x - grid.x()) / cell, v = (y - grid.y()) / cell;
  int i = int(u), j = int(v);
  double fx = u - i, fy = v - j;
  bool oddI = (i & 1) != 0, oddJ = (j & 1) != 0;
  if (oddI == oddJ) {
    if (!oddI) {
      // Even-even cells list the far corner first.
      if (fy > fx) return {s.at(i + 1, j + 1), s.at(i, j + 1), s.at(i, j)};
      return {s.at(i + 1, j + 1), s.at(i, j), s.at(i + 1, j)};
    }
    if (fy > fx) return {s.at(i, j), s.at(i + 1, j + 1), s.at(i, j + 1)};
    return {s.at(i, j), s.at(i + 1, j), s.at(i + 1, j + 1)};
  }
  if (oddI) {
    if (fx + fy < 1.0) return {s.at(i, j + 1), s.at(i, j), s.at(i + 1, j)};
    return {s.at(i, j + 1), s.at(i + 1, j), s.at(i + 1, j + 1)};
  }
  if (fx + fy > 1.0) return {s.at(i + 1, j), s.at(i + 1, j + 1), s.at(i, j + 1)};
  return {s.at(i + 1, j), s.at(i, j + 1), s.at(i, j)};
}

// The triangle of a drawn square's fan that holds the point. The fan runs
// around the centre (point 4); a left-out midpoint merges the two triangles
// on its edge. The octant is chosen by comparing offsets from the centre,
// so the centre column needs no slope.
Triangle drawnTriangleOf(const Grid& grid, double cell, const GridSquare& square, int32_t x,
                         int32_t y) {
  auto point = [&](int k) {
    SamplePoint p = grid.pointSample(square, k);
    return WorldPoint{grid.x() + p.i * cell, grid.y() + p.j * cell, double(p.height)};
  };
  WorldPoint centre = point(4);
  double du = x - centre.x, dv = y - centre.y;
  bool steep = std::fabs(dv) > std::fabs(du);  // nearer the lower or upper edge than a side
  bool omit1 = square.omits(GridSquare::kOmitLower), omit3 = square.omits(GridSquare::kOmitLeft);
  bool omit5 = square.omits(GridSquare::kOmitRight), omit7 = square.omits(GridSquare::kOmitUpper);
  int b, c;
  if (du < 0 && dv < 0) {  // corner 0
    if (steep)
      b = 0, c = omit1 ? 2 : 1;
    else
      b = omit3 ? 6 : 3, c = 0;
  } else if (du < 0) {  // corner 6
    if (!steep)
      b = 6, c = omit3 ? 0 : 3;
    else
      b = omit7 ? 8 : 7, c = 6;
  } else if (dv < 0) {  // corner 2
    if (!steep)
      b = 2, c = omit5 ? 8 : 5;
    else
      b = omit1 ? 0 : 1, c = 2;
  } else {  // corner 8
    if (steep)
      b = 8, c = omit7 ? 6 : 7;
    else
      b = omit5 ? 2 : 5, c = 8;
  }
  return {centre, point(b), point(c)};
}

Point3F toPoint(const WorldPoint& p) { return Point3F(float(p.x), float(p.y), float(p.z)); }

}  // namespace

float TerrainDatabase::heightAt(int32_t x, int32_t y) const {
  const Grid* grid = findGrid(x, y);
  if (!grid) return kNoGroundHeight;
  return float(finestTriangle(*grid, cellSize(), x, y).heightAt(x, y));
}

Point3F TerrainDatabase::finestNormal(int32_t x, int32_t y) const {
  const Grid* grid = findGrid(x, y);
  if (!grid) return Point3F(0, 0, 0);
  return toPoint(finestTriangle(*grid, cellSize(), x, y).normal());
}

Point3F TerrainDatabase::normalAt(int32_t x, int32_t y) const {
  if (const GridSquare* square = findDrawnSquare(x, y)) return drawnNormal(x, y, *square);
  return finestNormal(x, y);
}

GridSquare* TerrainDatabase::findDrawnSquare(int32_t x, int32_t y) const {
  if (!renderer_) return nullptr;
  return findDrawnSquareAnyway(x, y);
}

GridSquare* TerrainDatabase::findDrawnSquareAnyway(int32_t x, int32_t y) const {
  const Grid* grid = findGrid(x, y);
  if (!grid || !grid->hasCoarse()) return nullptr;
  return grid->leafAtSample((x - grid->x()) / cellSize(), (y - grid->y()) / cellSize());
}

float TerrainDatabase::drawnHeight(int32_t x, int32_t y, const GridSquare& square) const {
  return float(drawnTriangleOf(*square.owner, cellSize(), square, x, y).heightAt(x, y));
}

Point3F TerrainDatabase::drawnNormal(int32_t x, int32_t y, const GridSquare& square) const {
  return toPoint(drawnTriangleOf(*square.owner, cellSize(), square, x, y).normal());
}

char TerrainDatabase::groundClassLetter(int32_t x, int32_t y) const {
  const Grid* grid = findGrid(x, y);
  if (!grid) return '0';
  const GridData& data = grid->data();
  if (data.tableLevels[0] != 1 || data.tables[0].size() != 64 * 64) return '0';
  double u = double(x - grid->x()) / cellSize(), v = double(y - grid->y()) / cellSize();
  int ci = int(u) >> 1, cj = int(v) >> 1;
  bool highX = u > 2 * ci + 1, highY = v > 2 * cj + 1;
  int quarter = highY ? (highX ? 1 : 0) : (highX ? 3 : 2);
  uint32_t entry = data.tables[0][size_t(cj) * 64 + size_t(ci)];
  uint32_t texture = entry & 0xFFFF;
  int orientation = int((entry >> 16) & 7);
  // No texture, one the table does not name, or a name too short for four quarters.
  if (texture == 0 || texture > uint32_t(textureCount_)) return '0';
  const std::string& name = textureTable_[texture].name;
  if (name.size() < 4) return '0';
  return name[size_t(terrain::kQuarterLetter[orientation][quarter])];
}

int32_t TerrainDatabase::nearestSampleHeight(int32_t x, int32_t y) const {
  const Grid* grid = findGrid(x, y);
  if (!grid) return int32_t(kNoGroundHeight);
  const int last = 1 << grid->level();
  auto nearest = [&](int32_t offset) {
    double u = double(offset) / cellSize();
    int i = int(u);
    if (u - i > 0.5 && i < last - 1) ++i;
    return i;
  };
  return grid->data().height(nearest(x - grid->x()), nearest(y - grid->y()));
}

Point3F TerrainDatabase::squareOrigin(const GridSquare& square) const {
  const Grid& grid = *square.owner;
  return Point3F(float(grid.x() + square.sampleX() * cellSize()),
                 float(grid.y() + square.sampleY() * cellSize()), 0.0f);
}

int32_t TerrainDatabase::squareWorldSize(const GridSquare& square) const {
  return square.cells() * cellSize();
}
