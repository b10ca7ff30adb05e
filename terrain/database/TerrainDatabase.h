#pragma once
// One theatre's terrain: the grids on a common integer world lattice, the
// table of terrain texture names, the renderer and texture set that draw it,
// and the pools of quadtree squares lent to grids by their distance from
// the camera. Once per frame `update` streams grids in and out of the
// pools, refines or coarsens each streamed grid and draws the visible ones,
// far grids first.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/code/Point.h"
#include "Core/code/Rect.h"
#include "terrain/files/GridFileFormat.h"
#include "terrain/files/TerrainFileFormat.h"
#include "terrain/grid/Grid.h"
#include "terrain/grid/GridSquare.h"

class ResourceManager;
class TerrainRender;
class TerrainTexture;
class TrnFileIO;

struct TerrainTextureEntry {
  uint16_t useCount = 0;  // dynamic entries only
  std::string name;       // the texture's name; empty for an unused entry
};

// Makes the renderer and texture set of a drawing kind; false for a kind it
// does not know. Without one installed the drawing kind on the drawing
// surfaces is made; tests install fakes.
using TerrainRendererFactory = bool (*)(int32_t kind, std::unique_ptr<TerrainRender>& renderer,
                                        std::unique_ptr<TerrainTexture>& textures);

inline constexpr int kDefaultCoarseBlocks = 200;
inline constexpr int kDefaultFineBlocks = 16;
inline constexpr int32_t kCoarseRange = 200000;  // world units: a grid keeps its coarse squares
inline constexpr int32_t kFineRange = 60000;     // and its fine ones
inline constexpr int kTextureTableSize = 2048;
inline constexpr float kNoGroundHeight = -1000.0f;  // heightAt off every grid
inline constexpr int32_t kRendererKindDrawing = 5;

class TerrainDatabase {
 public:
  explicit TerrainDatabase(int coarseBlocks = kDefaultCoarseBlocks,
                           int fineBlocks = kDefaultFineBlocks);
  ~TerrainDatabase();
  TerrainDatabase(const TerrainDatabase&) = delete;
  TerrainDatabase& operator=(const TerrainDatabase&) = delete;

  // ---- Files ----
  int32_t fileKind = 0;                  // the TrnFileIO kind of every terrain file
  ResourceManager* resources = nullptr;  // for the resource-manager kind
  TrnFileIO* createFileIO(int32_t kind) const;
  // Reads a ".trn" file and its grids; false (nothing changed) when it cannot
  // be read or is refused. Grids that are refused are dropped.
  bool loadTerrain(const char* path);
  // Writes every grid's file under its own name, then the terrain file.
  bool saveTerrain(const char* path);
  bool addGrid(const std::string& name, int32_t x, int32_t y);
  bool addGrid(std::unique_ptr<Grid> grid);  // a grid whose data is already set
  bool removeGrid(Grid* grid);               // its neighbours' edges are mended in the next update
  void releaseAll();

  // ---- The lattice ----
  int gridCount() const { return int(grids_.size()); }
  Grid* grid(int k) const { return grids_[size_t(k)].get(); }
  int32_t levelCount() const { return levelCount_; }
  float spacing() const { return spacing_; }
  int32_t cellSize() const { return int32_t(spacing_); }
  int32_t gridSide() const { return (1 << levelCount_) * cellSize(); }
  void setLattice(int32_t levelCount, float spacing);
  const terrain::TerrainHeaderValues& headerValues() const { return header_; }
  const std::string& directory() const { return directory_; }
  const std::string& fileName() const { return fileName_; }
  Grid* findGrid(int32_t x, int32_t y) const;
  RectI getBounds() const;

  // ---- Textures ----
  int32_t textureCount() const { return textureCount_; }
  const TerrainTextureEntry& textureEntry(int k) const { return textureTable_[size_t(k)]; }
  TerrainTextureEntry& textureEntry(int k) { return textureTable_[size_t(k)]; }
  void setTextureNames(const std::vector<std::string>& names);
  void clearTextureTable();

  // ---- Queries (integer world coordinates) ----
  float heightAt(int32_t x, int32_t y) const;
  Point3F finestNormal(int32_t x, int32_t y) const;
  Point3F normalAt(int32_t x, int32_t y) const;
  char groundClassLetter(int32_t x, int32_t y) const;
  int32_t nearestSampleHeight(int32_t x, int32_t y) const;
  GridSquare* findDrawnSquare(int32_t x, int32_t y) const;
  float drawnHeight(int32_t x, int32_t y, const GridSquare& square) const;
  Point3F drawnNormal(int32_t x, int32_t y, const GridSquare& square) const;
  Point3F squareOrigin(const GridSquare& square) const;
  int32_t squareWorldSize(const GridSquare& square) const;

  // ---- Drawing and streaming ----
  static void setRendererFactory(TerrainRendererFactory factory);
  int32_t rendererKind = 0;
  int32_t textureSetMode = 0;
  void createRenderer(int32_t kind);
  TerrainRender* renderer() const { return renderer_.get(); }
  TerrainTexture* textures() const { return textures_.get(); }
  void setDetail(int32_t detail) { detail_ = detail; }
  int32_t detail() const { return detail_; }
  void setWarmUpPasses(int passes) { warmUpPasses_ = uint8_t(passes); }
  int warmUpPasses() const { return warmUpPasses_; }
  // Streaming, level of detail and drawing of one frame: the triangles drawn.
  int32_t update();
  bool refreshGridCaches();
  int coarseBlockCount() const { return coarseBlocks_; }
  int fineBlockCount() const { return fineBlocks_; }

  // ---- For the grids ----
  std::vector<uint8_t>& levelMap(int depth) { return levelMaps_[size_t(depth)]; }
  void addChangedSquare(GridSquare& square) { changedSquares_.push_back(&square); }
  // Takes the grid's entries (of the given depth and deeper) out of the list.
  void forgetChangedSquares(const Grid& grid, int fromDepth = 0);
  std::vector<GridSquare*> takeChangedSquares(const Grid& grid);
  size_t changedSquareCount() const { return changedSquares_.size(); }
  void freeFineBlock(int slot);
  void noteStructureChanged() { structureChanged_ = true; }
  // The leaf of any streamed grid that holds the world point, or null.
  GridSquare* leafAtWorld(int32_t x, int32_t y) const { return findDrawnSquareAnyway(x, y); }

 private:
  GridSquare* findDrawnSquareAnyway(int32_t x, int32_t y) const;
  bool loadGridInto(Grid& grid, TrnFileIO& io);
  void ensureLevelMaps();
  void buildPools();
  void levelOfDetailPass();
  void applyAllChanges();
  void restoreConsistency();
  template <class Mend>
  void mendLevelGaps(Mend mend);
  int takeCoarseSlot(uint32_t now);
  int takeFineSlot(uint32_t now);
  void sortGridsByDistance();

  terrain::TerrainHeaderValues header_;
  std::vector<std::unique_ptr<Grid>> grids_;
  int32_t levelCount_ = terrain::kGridLevel;
  float spacing_ = 256.0f;
  int32_t textureCount_ = 0;
  int32_t detail_ = 1;
  uint8_t warmUpPasses_ = 0;
  std::vector<std::vector<uint8_t>> levelMaps_;
  int coarseBlocks_;
  int fineBlocks_;
  std::vector<GridSquare> coarsePool_;
  std::vector<GridSquare> finePool_;
  std::vector<TerrainTextureEntry> textureTable_;
  std::unique_ptr<TerrainTexture> textures_;
  std::unique_ptr<TerrainRender> renderer_;
  std::vector<GridSquare*> changedSquares_;
  bool structureChanged_ = false;  // a block was taken or given up in this pass
  std::string directory_;
  std::string fileName_;
};

// Writes a grid file through the database's file access; false (nothing
// written) when it cannot be created.
bool saveGridFile(const terrain::GridData& grid, const char* path, const TerrainDatabase& database);

// The integer octagonal approximation of the distance between two points.
int32_t octagonalDistance(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
