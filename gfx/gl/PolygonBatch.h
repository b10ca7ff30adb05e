#pragma once
// The polygons of a run of equal render state, held back and drawn as one
// array of triangles: each polygon a fan about its first vertex, its
// triangles' vertices in the order llvmpipe takes those of the primitive the
// renderer drew one by one before (a textured polygon as GL_POLYGON, a solid
// one as a fan), so that the pixels are the same. Any other call through gl() draws the batch
// first, so that state changes, other drawing and reads find it drawn, in order. After the draw the
// current colour and texture coordinates are the last vertex's, as immediate mode would have left
// them.

#include <cstdint>

namespace ogl {

class PolygonBatch {
 public:
  static constexpr int32_t kMaxVertices = 3 * 2048;

  ~PolygonBatch();

  // Starts a polygon of `count` vertices (drawn as count - 2 triangles);
  // a polygon with texture coordinates does not share a batch with one
  // without them. `oneUnit`: the texture environment set is the one unit's,
  // so that a white batch may change it for its draw.
  void beginPolygon(int32_t count, bool textured, bool oneUnit = false);
  // The polygon's vertices in order: clip position, colour, and texture
  // coordinates (ignored for an untextured polygon).
  void addVertex(const float position[4], const float colour[4], const float* st);
  void endPolygon();

  // Draws what is held back.
  void draw();
  int32_t vertexCount() const { return count_; }

 private:
  struct Vertex {
    float position[4];
    float colour[4];
    float st[2];
  };
  static void drawActive();
  void put(const Vertex& v);

  Vertex vertices_[kMaxVertices];
  int32_t count_ = 0;
  bool textured_ = false;
  bool allWhite_ = true;
  bool oneUnit_ = false;
  // The polygon being added: its first vertex and the one before the newest.
  Vertex first_{}, previous_{};
  int32_t polygonVertices_ = 0;
};

}  // namespace ogl
