#pragma once
// One square tile of terrain: a level-7 grid of 129 x 129 height samples
// with their packed normals and texture-placement tables, placed with its
// first corner at (x, y) in world units. For drawing it is covered by a
// quadtree of squares lent by the database's pools while it is near the
// camera: depths 0 to 3 from a coarse block, 4 to 6 from a fine block. The
// leaves of the tree are the current triangulation.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/code/Point.h"
#include "terrain/files/GridFileFormat.h"
#include "terrain/grid/GridSquare.h"

class GridRender;
using GridData = terrain::GridData;
class TerrainDatabase;
class TrnFileIO;

inline constexpr int kCoarseDepths = 4;         // depths 0 to 3
inline constexpr int kFineDepths = 3;           // depths 4 to 6
inline constexpr int kCoarseBlockSquares = 85;  // 1 + 4 + 16 + 64
inline constexpr int kFineBlockSquares = 5376;  // 256 + 1024 + 4096
inline constexpr int kFullStoreExponent = 7;    // the vertex store of the fine squares: 129 x 129

// A sample of the grid with its height; i along world x, j along world y.
struct SamplePoint {
  int i = 0;
  int j = 0;
  float height = 0.0f;
};

class Grid {
 public:
  Grid(int32_t x, int32_t y, TerrainDatabase* database);
  ~Grid();
  Grid(const Grid&) = delete;
  Grid& operator=(const Grid&) = delete;

  // Reads the grid file at directory + name through the access; returns
  // the sample count, 0 (with a log line naming the file) when it is
  // refused. Afterwards the name is the full path.
  size_t loadGrid(TrnFileIO& io, const std::string& directory);
  void setData(GridData data) { data_ = std::move(data); }
  const GridData& data() const { return data_; }
  bool hasData() const { return !data_.heights.empty(); }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  int32_t x() const { return x_; }
  int32_t y() const { return y_; }
  int level() const { return data_.level; }
  TerrainDatabase* database() const { return database_; }

  // Streaming state (the database's pass sets it).
  int32_t distance = 0;
  uint32_t coarseStamp = 0;
  uint32_t fineStamp = 0;
  bool visible = false;
  bool needsClipping = false;

  // Blocks: taking one builds its squares from the grid's data; giving the
  // coarse one up gives up the fine one too, and giving the fine one up
  // first coarsens the tree to depth 3, so no leaf is left in a block that
  // another grid rebuilds.
  int coarseSlot() const { return coarseSlot_; }
  int fineSlot() const { return fineSlot_; }
  bool hasCoarse() const { return coarseSlot_ >= 0; }
  bool hasFine() const { return fineSlot_ >= 0; }
  void takeCoarseSquares(int slot, GridSquare* block, GridRender* render);
  int releaseCoarseSquares();
  void takeFineSquares(int slot, GridSquare* block);
  int releaseFineSquares();
  GridRender* gridRender() const { return render_.get(); }

  // Square navigation.
  GridSquare* root() const { return coarse_; }
  GridSquare* squareAt(int depth, int column, int row) const;  // null when not held
  GridSquare* parentOf(const GridSquare& square) const;
  GridSquare* childOf(const GridSquare& square, int k) const;  // k: bit 0 +x, bit 1 +y
  bool hasChildren(const GridSquare& square) const { return childOf(square, 0) != nullptr; }
  // The leaf that holds sample (i, j) of this grid (edges on the far side
  // included), or null.
  GridSquare* leafAtSample(int i, int j) const;
  int depthOf(const GridSquare& square) const { return level() - square.sizeExponent(); }
  static int childNumber(const GridSquare& square);
  SamplePoint pointSample(const GridSquare& square, int point) const;  // points 0 to 8
  Point3F sampleWorld(const SamplePoint& sample) const;
  int pointIndex(const GridSquare& square, int point) const;

  // The current triangulation.
  GridSquare* firstLeaf() const { return leavesHead_; }
  int leafCount() const { return leafCount_; }
  void appendLeaf(GridSquare& square);
  void removeLeaf(GridSquare& square);

  // One level-of-detail pass, the changes that keep neighbours consistent,
  // and drawing.
  void updateLevelOfDetail(int32_t detail);
  void applyChanges();
  int draw();
  int32_t currentDetail() const { return detail_; }  // of the last pass, after halving
  int64_t splitThreshold(const GridSquare& square, const Point3I& camera, double scale) const;

  // Splits a leaf into its four children, or makes a square a leaf in place
  // of every leaf inside it.
  void split(GridSquare& square);
  void collapse(GridSquare& square);

  // Gives the leaf's run-time textures back (references 1 to 4).
  void releaseDynamicTextures(GridSquare& square);

 private:
  friend class GridNeighbours;

  void initSquare(GridSquare& square, int sampleX, int sampleY, int depth);
  void buildDepths(GridSquare* block, int firstDepth, int depthCount);
  void coarsenToCoarseDepths();
  void dropAllLeaves();
  bool canMerge(GridSquare& parent);
  bool canSplit(const GridSquare& square, int budget) const;
  void merge(GridSquare& parent);
  void resolveSplit(GridSquare& square);

  int32_t x_;
  int32_t y_;
  TerrainDatabase* database_;
  GridData data_;
  std::string name_;
  int32_t detail_ = 1;
  int coarseSlot_ = -1;
  int fineSlot_ = -1;
  GridSquare* coarse_ = nullptr;  // the coarse block: depths 0 to 3, row by row
  GridSquare* fine_ = nullptr;    // the fine block: depths 4 to 6
  std::unique_ptr<GridRender> render_;
  GridSquare* leavesHead_ = nullptr;
  GridSquare* leavesTail_ = nullptr;
  int leafCount_ = 0;
  std::vector<GridSquare*> changed_;
};

// First index of each depth inside its block.
int squareOffsetInBlock(int depth);
