#pragma once
// QZ::Shape::Mesh: the abstract, persistent base of the meshes that a shape's objects draw. Every
// operation takes a frame index (valid, as getFrameCount says) first; the collision tests work in
// the mesh's own coordinates, with fractions along the query segment from 0 (start) to 1 (end).

#include <cstdint>

#include "Core/code/Matrix.h"
#include "Core/code/Persistent.h"
#include "Core/code/Point.h"
#include "Core/code/Vector.h"
#include "shapes/collision/CollisionList.h"

namespace QZ {

class MaterialList;
class RenderContext;
struct FaceDrawSettings;

// Triangles exported from meshes: positions and faces indexing them.
struct TriangleSoup {
  struct Face {
    int32_t a, b, c;
    int32_t material;  // the face's material index
  };
  Vector<Point3F> vertices;
  Vector<Face> faces;
};

class ShapeMesh : public Persistent::VersionedBase {
 public:
  ~ShapeMesh() override = default;

  virtual bool lineHitsBox(int32_t frame, const Point3F& start, const Point3F& end,
                           float* fraction) const = 0;
  virtual bool lineHitsFaces(int32_t frame, const Point3F& start, const Point3F& end,
                             CollisionList::Entry& entry, float boxFraction) const = 0;
  virtual bool planeTouchesBox(int32_t frame, const Point3F& normal, float distance) const = 0;
  virtual bool planeDeepestVertex(int32_t frame, const Point3F& normal, float distance,
                                  CollisionList::Entry& entry) const = 0;
  virtual bool sweptSphereHitsBox(int32_t frame, const Point3F& start, const Point3F& end,
                                  float radius, float* fraction) const = 0;
  virtual bool sweptSphereHitsFaces(int32_t frame, const Point3F& start, const Point3F& end,
                                    float radius, CollisionList::Entry& entry) const = 0;
  virtual bool sphereTouchesBox(int32_t frame, const Point3F& centre, float radius) const = 0;
  virtual bool sphereTouchesFaces(int32_t frame, const Point3F& centre, float radius,
                                  CollisionList& list) const = 0;
  // `transform` places the other box (centred on its origin, half extents `halfExtents`) in this
  // mesh's space; it is changed to be relative to the frame box's centre.
  virtual bool boxTouchesBox(int32_t frame, TMat3F& transform, const float halfExtents[3],
                             float overlapsThis[3], float overlapsOther[3]) const = 0;
  // False (nothing written) when the mesh has no vertices.
  virtual bool getBox(int32_t frame, Point3F* minimum, Point3F* maximum) const = 0;
  virtual void exportTriangles(int32_t frame, const TMat3F* transform,
                               TriangleSoup& soup) const = 0;
  // Appends a frame of another mesh of the same kind; its new index, or -1.
  virtual int32_t importFrame(const ShapeMesh& source, int32_t sourceFrame) = 0;
  virtual bool prepareImport(const ShapeMesh& source) const = 0;

  virtual int32_t getFrameCount() const = 0;
  // Draws one frame with the context's camera, lights and point array; remap, when given, maps
  // each face's material to the list's record.
  virtual void render(RenderContext& context, const FaceDrawSettings& instance,
                      const MaterialList& materials, int32_t frame, int32_t textureFrame,
                      const int32_t* remap) const = 0;
};

}  // namespace QZ
