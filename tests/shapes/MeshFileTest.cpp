#include <gtest/gtest.h>

#include <memory>

#include "ShapeTestSupport.h"
#include "shapes/mesh/CelAnimMesh.h"

namespace {

using QZ::CelAnimMesh;
using namespace shapetest;

// A version-2 mesh: four packed vertices, one texture vertex, faces (0,1,2) and (2,1,3), no
// frames stored, shared scale 0.1 and origin -10.
Bytes version2Mesh(uint32_t frameCount = 0) {
  ByteWriter w;
  w.u32(4).i32(4).u32(1).u32(2).u32(frameCount).i32(1);
  w.point(0.1f, 0.1f, 0.1f).point(-10, -10, -10).u32(77);
  w.u8(0).u8(0).u8(0).u8(1).u8(255).u8(255).u8(255).u8(2);
  w.u8(100).u8(0).u8(0).u8(3).u8(0).u8(100).u8(0).u8(4);
  w.f32(0.5f).f32(0.25f);
  for (int v : {0, 1, 2}) w.i32(v).i32(0);
  w.i32(0);
  for (int v : {2, 1, 3}) w.i32(v).i32(0);
  w.i32(1);
  for (uint32_t f = 0; f < frameCount; ++f) w.i32(0);
  return persistentBlock("QZ::CelAnimMesh", 2, w.bytes);
}

TEST(MeshFile, ReadsAnOldMeshWithoutFramesAsOneFrameOfTheSharedScale) {
  std::unique_ptr<CelAnimMesh> mesh(loaded<CelAnimMesh>(version2Mesh()));
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->getFrameCount(), 1);
  EXPECT_EQ(mesh->frames.at(0)->firstVertex, 0);
  EXPECT_EQ(mesh->hasFloatVertices, 0);
  EXPECT_EQ(mesh->reserved, 77u);
  Point3F lo, hi;
  ASSERT_TRUE(mesh->getBox(0, &lo, &hi));
  EXPECT_FLOAT_EQ(lo.x, -10.0f);
  EXPECT_NEAR(hi.x, 15.5f, 1e-5f);
  EXPECT_NEAR(hi.z, 15.5f, 1e-5f);
  // The second face shares vertices a and b and the edge between them with the first.
  EXPECT_EQ(*mesh->faceSharing.at(0), 0);
  EXPECT_EQ(*mesh->faceSharing.at(1), 0x0B);
}

TEST(MeshFile, RewritesAnOldMeshAsAValidCurrentOne) {
  std::unique_ptr<CelAnimMesh> old(loaded<CelAnimMesh>(version2Mesh(1)));
  ASSERT_NE(old, nullptr);
  const Bytes rewritten = stored(*old);
  std::unique_ptr<CelAnimMesh> mesh(loaded<CelAnimMesh>(rewritten));
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->hasFloatVertices, 1);
  ASSERT_EQ(mesh->floatVertices.count(), 4);
  // The float vertices are the unpacked positions, and the arrays after them still line up.
  EXPECT_NEAR(mesh->floatVertices.at(2)->x, 0.0f, 1e-5f);
  EXPECT_NEAR(mesh->floatVertices.at(1)->y, 15.5f, 1e-5f);
  EXPECT_FLOAT_EQ(mesh->textureVertices.at(0)->v, 0.25f);
  EXPECT_EQ(mesh->faces.at(1)->material, 1);
  EXPECT_EQ(mesh->faces.at(1)->c, 3);
  EXPECT_EQ(mesh->packedVertices.at(3)->normal, 4);
  EXPECT_EQ(stored(*mesh), rewritten);
}

TEST(MeshFile, ImportsAFrameWithItsFloatVertices) {
  std::unique_ptr<CelAnimMesh> target(
      makeMesh({{{0, 0, 0, 0}, {4, 4, 4, 0}, {1, 2, 3, 7}}}, {face(0, 1, 2)}));
  std::unique_ptr<CelAnimMesh> source(
      makeMesh({{{0, 0, 0, 0}, {8, 8, 8, 0}, {5, 6, 7, 9}}}, {face(0, 1, 2)}, Point3F(2, 2, 2)));
  EXPECT_TRUE(target->prepareImport(*source));
  EXPECT_EQ(target->importFrame(*source, 0), 1);
  EXPECT_EQ(target->packedVertices.count(), 6);
  ASSERT_EQ(target->floatVertices.count(), 6);
  EXPECT_FLOAT_EQ(target->floatVertices.at(5)->z, 14.0f);
  EXPECT_EQ(target->importFrame(*source, 1), -1);  // no such frame
  EXPECT_NE(std::unique_ptr<CelAnimMesh>(loaded<CelAnimMesh>(stored(*target))), nullptr);
}

TEST(MeshFile, RefusesMeshesWhoseIndicesLeaveTheirArrays) {
  struct Case {
    const char* what;
    void (*change)(CelAnimMesh& m);
  };
  const Case cases[] = {
      {"face vertex", [](CelAnimMesh& m) { m.faces.at(0)->b = 3; }},
      {"negative vertex", [](CelAnimMesh& m) { m.faces.at(0)->a = -1; }},
      {"texture vertex", [](CelAnimMesh& m) { m.faces.at(0)->textureA = 1; }},
      {"material", [](CelAnimMesh& m) { m.faces.at(0)->material = -2; }},
      {"frame start", [](CelAnimMesh& m) { m.frames.at(0)->firstVertex = 1; }},
      {"no box corners", [](CelAnimMesh& m) { m.verticesPerFrame = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<CelAnimMesh> mesh(
        makeMesh({{{0, 0, 0, 0}, {4, 4, 4, 0}, {1, 2, 3, 7}}}, {face(0, 1, 2)}));
    c.change(*mesh);
    EXPECT_EQ(loaded<CelAnimMesh>(stored(*mesh)), nullptr);
  }
  Bytes newer = version2Mesh();
  newer[8 + 2 + 16] = 5;  // the version word, after "QZ::CelAnimMesh" and its NUL
  EXPECT_EQ(loaded<CelAnimMesh>(newer), nullptr);
  const Bytes full = version2Mesh();
  const Bytes cut(full.begin(), full.end() - 10);
  EXPECT_EQ(loaded<CelAnimMesh>(cut), nullptr);
}

}  // namespace
