#pragma once
// QZ::PointArray: the store of transformed vertices of one drawing pass, through which every 3-D
// polygon and line reaches the surface. Renderers add points (transformed and projected by the
// camera, or ready screen points), then submit lines and polygons by index; the array drops what
// lies wholly outside one plane, clips the rest against the planes they cross and hands each
// vertex to the surface's addVertexFull entry and each polygon to its drawPoly entry.

#include <cstdint>
#include <memory>
#include <vector>

#include "Core/code/Point.h"
#include "Core/code/Rect.h"
#include "shapes/camera/TransformedPoint.h"

class GFXSurface;

namespace QZ {

class Camera;
class LightSet;

class PointArray {
 public:
  // Attribute bits: what a vertex carries to the surface and what clipping interpolates.
  static constexpr uint32_t kTextureCoords = 1, kColours = 2, kFog = 4;
  // A polygon vertex: its point (relative to the base index) and its texture-table entry.
  struct VertexRef {
    int32_t vertex;
    int32_t texture;
  };
  // Clipping adds at most one vertex a plane; the software table takes 100 a polygon.
  static constexpr int kMaxPolygonVertices = 93;
  static constexpr uint32_t kMaxKeyedIndex = 2047;  // points beyond it share no edge keys

  PointArray() = default;
  // Clips to the camera's screen viewport and projects through the camera.
  PointArray(GFXSurface* surface, Camera* camera);
  // Screen-space drawing only (addProjectedPoint, drawProjectedPoly).
  PointArray(GFXSurface* surface, const RectF& clipRect);

  void setSurface(GFXSurface* surface) { surface_ = surface; }
  void setCamera(Camera* camera);  // also takes its screen viewport as the clip rectangle
  Camera* camera() const { return camera_; }

  // A new pass: the points go and the visit key moves on (1 to 511, never 0).
  void reset();
  void setFarDistance(float distance) { farDistance_ = distance; }
  void setSize(int count);  // below 1 empties the array
  void useTextureCoords(bool on) { setAttribute(kTextureCoords, on); }
  void useColors(bool on) { setAttribute(kColours, on); }
  void useFog(bool on) { setAttribute(kFog, on); }
  uint32_t attributes() const { return attributes_; }
  // (u, v) pairs; a vertex's texture index picks one. count bounds the indices.
  void setTextureCoords(const float* uvPairs, int count) {
    textureCoords_ = uvPairs;
    textureCoordCount_ = count;
  }
  void setClipMask(uint32_t mask) { clipMask_ = mask; }
  uint32_t clipMask() const { return clipMask_; }
  // In a depth-sorted mode the surface draws lines at once, before the sorted polygons; lines
  // then go as thin polygons so that they are sorted with the rest.
  void setLinesAsPolygons(bool on) { linesAsPolygons_ = on; }

  int addPoint(const Point3F& p);
  int addPoints(int count, const Point3F* points, uint32_t* codeOut);
  // packed: 4 bytes a vertex, see Camera::projectPackedPoints.
  int addPackedPoints(int count, const uint8_t* packed, const Point3F& scale, const Point3F& offset,
                      uint32_t* codeOut);
  // screen: x, y in pixels and the depth value.
  int addProjectedPoint(const Point3F& screen);

  TransformedPoint& getPoint(int index) { return points_[size_t(index)]; }
  int count() const { return int(points_.size()); }
  uint32_t visitKey() const { return visitKey_; }
  uint32_t edgeKey(uint32_t a, uint32_t b) const;

  // The point's colour from the lights at a vertex of the object they were prepared for, once:
  // a point already lit this pass keeps its colour.
  void lightPoint(const LightSet& lights, int index, const Point3F& position,
                  const Point3F& normal);

  void drawLine(int a, int b, uint8_t colour);
  void drawTriangle(const VertexRef vertices[3], int base);
  void drawPoly(int count, const VertexRef* vertices, int base);
  // Screen-space polygons of points from addProjectedPoint.
  void drawProjectedPoly(int count, const VertexRef* vertices, int base);

 private:
  enum class Clipper { kClipSpace, kScreen };

  void setAttribute(uint32_t bit, bool on) {
    attributes_ = on ? attributes_ | bit : attributes_ & ~bit;
  }
  int appendPoints(int count);
  void markUnprojected(int first, int count);
  // Copies each vertex's texture coordinates in; false when an index leaves its array.
  bool takeVertices(int count, const VertexRef* vertices, int base, int* indices);
  // Clips the polygon in place against every plane in planes; returns the vertices left.
  int clipPolygon(int* polygon, int count, uint32_t planes, int* scratch);
  // A new point where the edge from the inside point to the outside one meets a plane.
  int clipEdge(int inside, int outside, uint32_t plane);
  void clipInClipSpace(const TransformedPoint& a, const TransformedPoint& b, uint32_t plane,
                       TransformedPoint& out) const;
  void clipOnScreen(const TransformedPoint& a, const TransformedPoint& b, uint32_t plane,
                    TransformedPoint& out) const;
  void submit(const int* polygon, int count);
  void drawLineAsPolygon(const TransformedPoint& a, const TransformedPoint& b, uint8_t colour);

  // Leaves new points unset: the camera's projector writes every field of the points it adds,
  // which spares a pass that would clear them first.
  template <typename T>
  struct UnsetAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
      using other = UnsetAllocator<U>;
    };
    template <typename U>
    void construct(U* p) {
      ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
  };
  std::vector<TransformedPoint, UnsetAllocator<TransformedPoint>> points_;
  uint32_t visitKey_ = 1;
  Clipper clipper_ = Clipper::kClipSpace;
  const float* textureCoords_ = nullptr;
  int textureCoordCount_ = 0;
  uint32_t clipMask_ = 0;
  Camera* camera_ = nullptr;
  float farDistance_ = 10000.0f;
  RectF clipRect_{0, 0, 0, 0};
  GFXSurface* surface_ = nullptr;
  uint32_t attributes_ = 0;
  bool linesAsPolygons_ = false;
};

}  // namespace QZ
