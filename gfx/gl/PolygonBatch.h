#pragma once
// The polygons of a run of equal render state, held back and drawn as one
// array of triangles: each polygon a fan about its first vertex, its
// triangles' vertices in the order llvmpipe takes those of the primitive the
// renderer drew one by one before (a textured polygon as GL_POLYGON, a solid
// one as a fan), so that the pixels are the same. Any other call through gl() draws the batch
// first, so that state changes, other drawing and reads find it drawn, in order. After the draw the
// current colour and texture coordinates are the last vertex's, as immediate mode would have left
// them. Fogged polygons carry their fog amounts as fog coordinates: OpenGL's linear fog from 0 to
// 1 blends each pixel towards the fog colour by its amount before it is blended into the frame,
// which is on for the batch's draw alone.

#include <GL/gl.h>

#include <cstdint>

namespace ogl {

using FogCoordPointerFn = void (*)(GLenum type, GLsizei stride, const void* pointer);

class PolygonBatch {
 public:
  static constexpr int32_t kMaxVertices = 3 * 2048;

  ~PolygonBatch();

  // The driver's fog coordinates (EXT_fog_coord); without them no polygon is fogged here.
  void setFogCoordinates(FogCoordPointerFn pointer) { fogCoordPointer_ = pointer; }
  bool fogs() const { return fogCoordPointer_ != nullptr; }

  // Starts a polygon of `count` vertices (drawn as count - 2 triangles);
  // a polygon with texture coordinates does not share a batch with one
  // without them. `oneUnit`: the texture environment set is the one unit's,
  // so that a white batch may change it for its draw. `fogColour`: the
  // colour a fogged polygon fades to, null for one without fog; polygons of
  // another fog colour, or fogged and not, do not share a batch.
  void beginPolygon(int32_t count, bool textured, bool oneUnit = false,
                    const float* fogColour = nullptr);
  // The polygon's vertices in order: clip position, colour, texture
  // coordinates (ignored for an untextured polygon) and fog amount
  // (ignored without fog).
  void addVertex(const float position[4], const float colour[4], const float* st, float fog = 0);
  void endPolygon();

  // Draws what is held back.
  void draw();
  int32_t vertexCount() const { return count_; }

 private:
  struct Vertex {
    float position[4];
    float colour[4];
    float st[2];
    float fog;
  };
  static void drawActive();
  void put(const Vertex& v);

  Vertex vertices_[kMaxVertices];
  int32_t count_ = 0;
  bool textured_ = false;
  bool allWhite_ = true;
  bool oneUnit_ = false;
  bool fogged_ = false;
  float fogColour_[4] = {0, 0, 0, 1};
  FogCoordPointerFn fogCoordPointer_ = nullptr;
  // The polygon being added: its first vertex and the one before the newest.
  Vertex first_{}, previous_{};
  int32_t polygonVertices_ = 0;
};

}  // namespace ogl
