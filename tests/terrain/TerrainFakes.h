#pragma once
// Small stand-ins for the terrain's neighbours: a renderer with a camera the
// test places, a grid renderer that records its fans, a texture set that
// counts its dynamic entries, and a clock the test turns.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "terrain/database/TerrainDatabase.h"
#include "terrain/files/GridFileFormat.h"
#include "terrain/render/GridRender.h"
#include "terrain/render/TerrainRender.h"
#include "terrain/render/TerrainTexture.h"

namespace terraintest {

struct FakeCamera {
  Point3I position{0, 0, 1000};
  float detailScale = 500.0f;
  bool seesEverything = true;
  TerrainView view;  // what the set-up lent the renderer
};

class FakeGridRender final : public GridRender {
 public:
  explicit FakeGridRender(TerrainRender& renderer) : GridRender(renderer) {}
  void setNormals(const uint8_t*) override {}
  void transformMarked() override {}
  void drawFan(const FanRecord* records, int count) override {
    fanSizes.push_back(count);
    for (int k = 0; k < count; ++k) maxVertex = std::max<int>(maxVertex, records[k].vertex);
  }
  std::vector<int> fanSizes;
  int maxVertex = 0;
  std::vector<Point3F> positions;  // per vertex of the store

 protected:
  void setVertex(int index, const Point3F& world, int) override {
    if (size_t(index) >= positions.size()) positions.resize(size_t(index) + 1);
    positions[size_t(index)] = world;
  }
};

class FakeRender final : public TerrainRender {
 public:
  explicit FakeRender(FakeCamera& camera) : camera_(camera) {}
  void init() override {}
  void setView(const TerrainView& view) override { camera_.view = view; }
  GridRender* createGridRender() override { return new FakeGridRender(*this); }
  void setClipping(int) override {}
  void beginDraw(int) override {}
  void endDraw(int) override {}
  Point3I getCameraPosition() const override { return camera_.position; }
  Point3F getViewPosition() const override {
    return Point3F(float(camera_.position.x), float(camera_.position.y), float(camera_.position.z));
  }
  void setCameraTransform(int32_t, int32_t, int32_t, float, float, float) override {}
  uint32_t testSphere(const Point3F&, float) override {
    return camera_.seesEverything ? kSphereInside : kSphereOutside;
  }
  float getDetailScale() const override { return camera_.detailScale; }

 private:
  FakeCamera& camera_;
};

class FakeTextures final : public TerrainTexture {
 public:
  void setDatabase(TerrainDatabase*) override {}
  bool loadTextures(int) override { return true; }
  FanRecord* selectSquareTexture(const GridSquare&) override { return records_; }
  uint16_t loadGridTexture(const std::string&) override {
    for (uint16_t k = 0; k < kEntries; ++k)
      if (uses[k] == 0) {
        uses[k] = 1;
        return uint16_t(kFirstDynamic + k);
      }
    return 0;
  }
  bool isDynamic(uint16_t index) const override { return index >= kFirstDynamic; }
  void releaseTexture(uint16_t index) override { --uses[index - kFirstDynamic]; }

  static constexpr uint16_t kFirstDynamic = 1500;
  static constexpr uint16_t kEntries = 500;
  int uses[kEntries] = {};

 private:
  FanRecord records_[kFanPoints];
};

// Installs the fakes as drawing kind 5 for the life of the object, and a
// clock the test sets.
class FakeDrawing {
 public:
  FakeDrawing();
  ~FakeDrawing();
  FakeCamera camera;
  static uint32_t now;
};

// A level-7 grid whose heights come from f(i, j); table 0 (2 x 2-cell
// squares) filled from g(ci, cj) when given.
terrain::GridData makeGrid(const std::function<int16_t(int, int)>& f,
                           const std::function<uint32_t(int, int)>& g = {});

// A database of columns x rows grids at (x0 + c * side, y0 + r * side), set
// in memory, with heights from f(world x, world y).
void fillDatabase(TerrainDatabase& database, int columns, int rows, int32_t x0, int32_t y0,
                  const std::function<int16_t(int32_t, int32_t)>& f);

}  // namespace terraintest
