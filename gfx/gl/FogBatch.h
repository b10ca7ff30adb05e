#pragma once
// Fogged polygons collected for the fog pass: triangles (with a constant
// fog level, or of three vertices with per-vertex fog) and whole polygons
// with per-vertex fog, each vertex its clip position and fog amount.

#include <cstdint>

namespace ogl {

struct FogVertex {
  float position[4];
  float fog;
};

class FogBatch {
 public:
  static constexpr int32_t kVertices = 1024;
  static constexpr int32_t kPolygons = 256;
  // After a polygon that brings either list this far, the pass runs.
  static constexpr int32_t kDrawAt = 900;

  bool fitsTriangles(int32_t vertices) const { return triangleCount_ + vertices <= kVertices; }
  bool fitsPolygon(int32_t vertices) const {
    return polygonCount_ < kPolygons && polygonVertexCount_ + vertices <= kVertices;
  }
  void addTriangleVertex(const float* position, float fog);
  void addPolygon(const FogVertex* vertices, int32_t count);
  bool full() const { return triangleCount_ >= kDrawAt || polygonVertexCount_ >= kDrawAt; }
  bool empty() const { return triangleCount_ == 0 && polygonCount_ == 0; }
  void clear() { triangleCount_ = polygonVertexCount_ = polygonCount_ = 0; }

  int32_t triangleVertexCount() const { return triangleCount_; }
  int32_t polygonCount() const { return polygonCount_; }
  int32_t polygonVertexCount() const { return polygonVertexCount_; }
  const FogVertex* triangles() const { return triangles_; }
  const FogVertex* polygonVertices() const { return polygons_; }
  // The vertex count of the polygon list after polygon i.
  int32_t polygonEnd(int32_t i) const { return ends_[i]; }

 private:
  FogVertex triangles_[kVertices];
  FogVertex polygons_[kVertices];
  int32_t ends_[kPolygons];
  int32_t triangleCount_ = 0, polygonVertexCount_ = 0, polygonCount_ = 0;
};

}  // namespace ogl
