#pragma once
// One streamed grid's drawing: a vertex store over the grid's samples at the
// grid's finest available depth (17 x 17 vertices for the coarse squares,
// 129 x 129 with the fine ones), marks of the vertices visible leaves use,
// and a fan of up to ten points per leaf. The vertex format, transformation
// and submission belong to the drawing kind.

#include <cstdint>
#include <vector>

#include "Core/code/Point.h"

struct GridSquare;
class TerrainRender;

// One point of a leaf's fan: its vertex and texture coordinates.
struct FanRecord {
  uint16_t vertex = 0;
  float u = 0.0f;
  float v = 0.0f;
};
inline constexpr int kFanPoints = 10;

class GridRender {
 public:
  explicit GridRender(TerrainRender& renderer) : renderer_(renderer) {}
  virtual ~GridRender() = default;

  // Builds the store for the (2^(m-1))^2 squares of one depth: m = 4 for the
  // 64 squares of depth 3, m = 7 for the 4096 of depth 6.
  void useSquares(const GridSquare* squares, int m);
  int storeExponent() const { return storeExponent_; }  // 0: no store
  // The vertex of sample (px, py) in the store built, -1 when it has none.
  int vertexIndex(int px, int py) const;

  void clearMarks();
  void markVertex(int index) {
    if (index < 0 || size_t(index) >= marks_.size()) return;
    if (marks_[size_t(index)] == 0) marked_.push_back(uint32_t(index));
    marks_[size_t(index)] = 1;
  }
  bool isMarked(int index) const { return marks_[size_t(index)] != 0; }

  // Draws a leaf as a fan around its centre, leaving out the midpoints its
  // flags name; returns the number of triangles.
  int drawSquare(const GridSquare& square);

  virtual void setNormals(const uint8_t* normals) = 0;
  virtual void transformMarked() = 0;
  virtual void drawFan(const FanRecord* records, int count) = 0;

 protected:
  // Stores one vertex: its world position and its colour-ramp index.
  virtual void setVertex(int index, const Point3F& world, int rampIndex) = 0;
  TerrainRender& renderer() { return renderer_; }
  std::vector<uint16_t> marks_;  // per vertex: 0 unused this frame
  // The vertices marked since the marks were cleared, in the order marked,
  // so that a frame visits those and not the whole store.
  std::vector<uint32_t> marked_;
  // The marked vertices in the store's order, each once.
  const std::vector<uint32_t>& markedInOrder();

 private:
  TerrainRender& renderer_;
  int storeExponent_ = 0;
};

// The colour-ramp entry of a height: one entry per 6.3 world units, 0 to 256.
int rampIndexOfHeight(float height);
