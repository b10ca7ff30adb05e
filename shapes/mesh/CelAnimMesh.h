#pragma once
// QZ::CelAnimMesh: a triangle mesh whose vertex positions are stored whole for every animation
// frame, packed into bytes against a per-frame scale and origin, with a packed normal per vertex
// (an index into the unit-normal table) and texture coordinates that may change by texture frame.
// Vertices 0 and 1 of every frame are its bounding box's minimum and maximum corners.
// Persistent object "QZ::CelAnimMesh", version 4; reads versions 0 to 4.

#include <cstdint>

#include "Core/code/Point.h"
#include "Core/code/Vector.h"
#include "shapes/model/ShapeMesh.h"

namespace QZ {

class MaterialList;
class RenderContext;
struct FaceDrawSettings;

class CelAnimMesh : public ShapeMesh {
 public:
  static constexpr uint32_t kVersion = 4;

  struct PackedVertex {
    uint8_t x, y, z;
    uint8_t normal;  // index into the unit-normal table
  };
  struct TextureVertex {
    float u, v;
  };
  struct Frame {
    int32_t firstVertex;
    Point3F scale;
    Point3F origin;
  };
  // Vertex indices are relative to a frame's first vertex, texture indices to a texture frame's.
  struct Face {
    int32_t a, textureA;
    int32_t b, textureB;
    int32_t c, textureC;
    int32_t material;
  };
  // Bits of a face's sharing flags: which of its vertices and edges an earlier face has.
  static constexpr uint8_t kSharesA = 1, kSharesB = 2, kSharesC = 4;
  static constexpr uint8_t kSharesAB = 8, kSharesBC = 16, kSharesCA = 32;

  CelAnimMesh() = default;
  ~CelAnimMesh() override = default;
  CelAnimMesh(const CelAnimMesh&) = delete;
  CelAnimMesh& operator=(const CelAnimMesh&) = delete;

  int32_t read(StreamIO& stream, uint32_t version, uint32_t untaggedVersion) override;
  int32_t write(StreamIO& stream, uint32_t version, uint32_t untaggedVersion) override;
  uint32_t getVersion() override { return kVersion; }
  const Persistent::AbstractClass* getPersistentClass() const override;

  bool lineHitsBox(int32_t frame, const Point3F& start, const Point3F& end,
                   float* fraction) const override;
  bool lineHitsFaces(int32_t frame, const Point3F& start, const Point3F& end,
                     CollisionList::Entry& entry, float boxFraction) const override;
  bool planeTouchesBox(int32_t frame, const Point3F& normal, float distance) const override;
  bool planeDeepestVertex(int32_t frame, const Point3F& normal, float distance,
                          CollisionList::Entry& entry) const override;
  bool sweptSphereHitsBox(int32_t frame, const Point3F& start, const Point3F& end, float radius,
                          float* fraction) const override;
  bool sweptSphereHitsFaces(int32_t frame, const Point3F& start, const Point3F& end, float radius,
                            CollisionList::Entry& entry) const override;
  bool sphereTouchesBox(int32_t frame, const Point3F& centre, float radius) const override;
  bool sphereTouchesFaces(int32_t frame, const Point3F& centre, float radius,
                          CollisionList& list) const override;
  bool boxTouchesBox(int32_t frame, TMat3F& transform, const float halfExtents[3],
                     float overlapsThis[3], float overlapsOther[3]) const override;
  bool getBox(int32_t frame, Point3F* minimum, Point3F* maximum) const override;
  void exportTriangles(int32_t frame, const TMat3F* transform, TriangleSoup& soup) const override;
  int32_t importFrame(const ShapeMesh& source, int32_t sourceFrame) override;
  bool prepareImport(const ShapeMesh& source) const override;
  int32_t getFrameCount() const override { return int32_t(frames.count()); }

  void render(RenderContext& context, const FaceDrawSettings& instance,
              const MaterialList& materials, int32_t frame, int32_t textureFrame,
              const int32_t* remap) const override;
  // Vertex i of a frame, unpacked (byte x scale + origin).
  Point3F vertex(int32_t frame, int32_t i) const;
  // Rebuilds the sharing flags from the faces; done by read.
  bool buildFaceSharing();
  // Null when every index of the mesh points into its arrays, else why not.
  const char* findFault() const;

  int32_t verticesPerFrame = 0;  // the two box corners included
  int32_t textureVerticesPerFrame = 0;
  Vector<PackedVertex> packedVertices;
  uint8_t hasFloatVertices = 0;
  Vector<Point3F> floatVertices;  // one a packed vertex, when present
  Vector<TextureVertex> textureVertices;
  Vector<Face> faces;
  Vector<Frame> frames;
  uint32_t reserved = 0;
  Vector<uint8_t> faceSharing;  // one a face
};

static_assert(sizeof(CelAnimMesh::PackedVertex) == 4 && sizeof(CelAnimMesh::TextureVertex) == 8);
static_assert(sizeof(CelAnimMesh::Frame) == 28 && sizeof(CelAnimMesh::Face) == 28);

}  // namespace QZ
