#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "ShapeTestSupport.h"
#include "shapes/materials/MaterialList.h"
#include "shapes/mesh/CelAnimMesh.h"
#include "shapes/model/Shape.h"

namespace {

using QZ::CelAnimMesh;
using QZ::Shape;
using namespace shapetest;

// A frame's vertices: the box corners (0,0,0) and (10,20,30), then a triangle.
std::vector<CelAnimMesh::PackedVertex> boxFrame() {
  return {{0, 0, 0, 0}, {10, 20, 30, 0}, {0, 0, 0, 3}, {10, 0, 0, 4}, {0, 20, 0, 5}};
}

Bytes meshBlock() {
  std::unique_ptr<CelAnimMesh> mesh(makeMesh({boxFrame()}, {face(2, 3, 4)}));
  return stored(*mesh);
}

// A shape file of an old version, laid out by hand: one node, sequence, track and key, eight
// transforms, two names, one object on node 0, one detail, and from their versions on a
// transition, a trigger, the material slot count and the always-drawn node.
Bytes oldShapeFile(uint32_t v) {
  ByteWriter w;
  w.u32(1).u32(1).u32(1).u32(1).u32(8).u32(2).u32(1).u32(1).u32(1);  // N S U K T M O D H
  if (v >= 2) w.u32(1);                                              // R
  if (v >= 4) w.u32(1);                                              // F
  w.f32(10).point(1, 2, 3);
  w.i32(0).i32(-1).i32(1).i32(0).i32(0);  // node, five i32
  w.i32(1).i32(1).f32(2.0f).i32(3);       // sequence
  if (v >= 4) w.i32(0).i32(1);
  if (v >= 5) w.i32(0).i32(0);
  w.i32(0).i32(1).i32(0);  // track, three i32
  if (v <= 2) {
    w.f32(0.5f).u32(0xC0000007u);  // key 7, visible, sets visibility
  } else {
    w.f32(0.5f).u32(0x00010007u).u32(0x40000003u);
  }
  for (int t = 0; t < 8; ++t) {
    const float z = t == 0 ? 0.70710677f : 0.0f, rw = t == 0 ? 0.70710677f : 1.0f;
    if (v == 7) {
      w.i16(0).i16(0).i16(int16_t(z * 32767)).i16(int16_t(rw * 32767)).point(4, 5, 6).zeros(12);
    } else {
      w.f32(0).f32(0).f32(z).f32(rw).point(4, 5, 6).zeros(12);
    }
  }
  w.text("root", 24).text("fly", 24);
  w.i16(0).u16(1).i32(0).i16(0).zeros(42).point(7, 8, 9).i32(0).i32(0);  // object, 72 bytes
  w.i32(0).f32(0);                                                       // detail
  if (v >= 2) {
    w.i32(0).i32(0).f32(0.1f).f32(0.2f).f32(0.3f);
    if (v == 7) {
      w.i16(0).i16(0).i16(23169).i16(23169).point(1, 1, 1).zeros(12);
    } else {
      w.f32(0).f32(0).f32(0.70710677f).f32(0.70710677f).point(1, 1, 1).zeros(12);
    }
  }
  if (v >= 4) w.f32(0.25f).u32(42);
  if (v >= 5) w.u32(2);
  if (v >= 6) w.i32(0);
  w.append(meshBlock()).u32(0);
  return persistentBlock("QZ::Shape", v, w.bytes);
}

TEST(ShapeFile, ReadsOldVersionsIntoTheCurrentRecords) {
  for (uint32_t v : {0u, 2u, 3u, 5u, 6u, 7u}) {
    SCOPED_TRACE(v);
    std::unique_ptr<Shape> s(loaded<Shape>(oldShapeFile(v)));
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->keyframes.count(), 1);
    const Shape::Keyframe& key = *s->keyframes.at(0);
    EXPECT_EQ(key.key, 7);
    EXPECT_EQ(key.flags, v <= 2 ? 0xD000 : 0x4003);
    EXPECT_EQ(s->transforms.at(0)->z, 23169);
    EXPECT_EQ(s->transforms.at(0)->w, 23169);
    EXPECT_EQ(s->transitions.count(), v >= 2 ? 1 : 0);
    if (v >= 2) {
      EXPECT_EQ(s->transitions.at(0)->z, 23169);
    }
    EXPECT_EQ(s->frameTriggers.count(), v >= 4 ? 1 : 0);
    EXPECT_EQ(s->sequences.at(0)->triggerCount, v >= 4 ? 1 : 0);
    EXPECT_EQ(s->materialSlotCount, v >= 5 ? 2 : 0);
    EXPECT_EQ(s->alwaysDrawnNode, v >= 6 ? 0 : -1);
    const Shape::Object& object = *s->objects.at(0);
    EXPECT_EQ(object.flags, 1);
    EXPECT_FLOAT_EQ(object.offset.z, 9.0f);
    EXPECT_EQ(s->nodes.at(0)->parent, -1);
    // The box is the first frame's of the mesh on node 0, not the cube about the centre.
    EXPECT_FLOAT_EQ(s->boxMin.x, 0.0f);
    EXPECT_FLOAT_EQ(s->boxMax.y, 20.0f);
    EXPECT_FLOAT_EQ(s->boxMax.z, 30.0f);
    EXPECT_EQ(s->materialList, nullptr);
  }
}

// A complete current shape: two nodes with tracks, two sequences, an object with a two-frame
// mesh and a material list.
std::unique_ptr<Shape> sampleShape() {
  auto s = std::make_unique<Shape>();
  for (const char* n : {"root", "prop", "spin", "stop"}) s->names.push_back(name(n));
  s->nodes.push_back({0, -1, 0, 0, 0});
  s->nodes.push_back({1, 0, 2, 0, 0});
  s->sequences.push_back({2, 1, 0.5f, 1, 0, 1, 0, 0});
  s->sequences.push_back({3, 0, 1.5f, 2, 1, 0, 0, 0});
  s->subSequences.push_back({0, 2, 0});
  s->subSequences.push_back({1, 1, 2});
  s->subSequences.push_back({0, 1, 3});  // the object's
  s->keyframes.push_back({0.0f, 0, 0x8000});
  s->keyframes.push_back({0.5f, 1, 0x8000});
  s->keyframes.push_back({0.0f, 0, 0});
  s->keyframes.push_back({0.0f, 1, 0xD000});
  Shape::Transform t{};
  t.setRotation(QuatF(0, 0, 0, 1));
  t.translation = Point3F(0, 1, 2);
  s->transforms.push_back(t);
  t.setRotation(QuatF(0, 0, 0.70710677f, 0.70710677f));
  s->transforms.push_back(t);
  s->objects.push_back({1, 0, 0, 1, 0, Point3F(1, 2, 3), 1, 2});
  s->meshes.push_back(makeMesh({boxFrame(), boxFrame()}, {face(2, 3, 4, 1)}));
  s->details.push_back({0, 0.0f});
  s->transitions.push_back({0, 1, 0.25f, 0.0f, 0.2f, 0, 0, 0, 32767, Point3F(0, 0, 0)});
  s->frameTriggers.push_back(Shape::FrameTrigger(0.5f, 7, true));
  s->materialSlotCount = 2;
  s->alwaysDrawnNode = 1;
  s->radius = 40;
  s->centre = Point3F(5, 10, 15);
  s->boxMin = Point3F(0, 0, 0);
  s->boxMax = Point3F(10, 20, 30);
  s->materialList = new QZ::MaterialList(2, 1);
  (*s->materialList)[0].flags = 0x201;
  (*s->materialList)[1].flags = 0x103;
  std::strcpy((*s->materialList)[1].textureName, "skin.bmp");
  return s;
}

template <typename T>
bool sameRecords(const Vector<T>& a, const Vector<T>& b) {
  return a.count() == b.count() &&
         (a.count() == 0 || std::memcmp(a.data(), b.data(), a.count() * sizeof(T)) == 0);
}

TEST(ShapeFile, WritesAndReadsTheCurrentVersionUnchanged) {
  std::unique_ptr<Shape> original = sampleShape();
  const Bytes bytes = stored(*original);
  ASSERT_FALSE(bytes.empty());
  std::unique_ptr<Shape> s(loaded<Shape>(bytes));
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(sameRecords(s->nodes, original->nodes));
  EXPECT_TRUE(sameRecords(s->sequences, original->sequences));
  EXPECT_TRUE(sameRecords(s->subSequences, original->subSequences));
  EXPECT_TRUE(sameRecords(s->keyframes, original->keyframes));
  EXPECT_TRUE(sameRecords(s->transforms, original->transforms));
  EXPECT_TRUE(sameRecords(s->names, original->names));
  EXPECT_TRUE(sameRecords(s->objects, original->objects));
  EXPECT_TRUE(sameRecords(s->details, original->details));
  EXPECT_TRUE(sameRecords(s->transitions, original->transitions));
  EXPECT_TRUE(sameRecords(s->frameTriggers, original->frameTriggers));
  EXPECT_EQ(s->materialSlotCount, 2);
  EXPECT_EQ(s->alwaysDrawnNode, 1);
  EXPECT_FLOAT_EQ(s->boxMax.z, 30.0f);
  ASSERT_EQ(s->meshes.count(), 1);
  auto* mesh = dynamic_cast<CelAnimMesh*>(*s->meshes.at(0));
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->getFrameCount(), 2);
  ASSERT_NE(s->materialList, nullptr);
  EXPECT_TRUE((*s->materialList)[1].equals((*original->materialList)[1]));
  EXPECT_EQ(stored(*s), bytes);  // and writes the same bytes again
}

TEST(ShapeFile, WithoutAMaterialListWritesTheFlagAndNothingAfter) {
  std::unique_ptr<Shape> s = sampleShape();
  delete s->materialList;
  s->materialList = nullptr;
  const Bytes bytes = stored(*s);
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(std::memcmp(bytes.data() + bytes.size() - 4, "\0\0\0\0", 4), 0);
}

// Changes to a good file that must make the reader refuse it.
struct Corruption {
  const char* what;
  void (*change)(Shape& s);
};

TEST(ShapeFile, RefusesShapesWhoseIndicesLeaveTheirTables) {
  const Corruption cases[] = {
      {"node name", [](Shape& s) { s.nodes.at(1)->name = 9; }},
      {"parent", [](Shape& s) { s.nodes.at(1)->parent = 2; }},
      {"own ancestor", [](Shape& s) { s.nodes.at(0)->parent = 1; }},
      {"default transform", [](Shape& s) { s.nodes.at(0)->defaultTransform = 2; }},
      {"node tracks", [](Shape& s) { s.nodes.at(1)->trackCount = 4; }},
      {"key transform", [](Shape& s) { s.keyframes.at(1)->key = 2; }},
      {"track keys", [](Shape& s) { s.subSequences.at(0)->keyCount = 9; }},
      {"keys out of order", [](Shape& s) { s.keyframes.at(1)->position = -0.1f; }},
      {"key not a number", [](Shape& s) { s.keyframes.at(0)->position = NAN; }},
      {"track sequence", [](Shape& s) { s.subSequences.at(1)->sequence = 2; }},
      {"object mesh", [](Shape& s) { s.objects.at(0)->mesh = 1; }},
      {"object node", [](Shape& s) { s.objects.at(0)->node = -1; }},
      {"object frame key", [](Shape& s) { s.keyframes.at(3)->key = 2; }},
      {"zero duration", [](Shape& s) { s.sequences.at(0)->duration = 0; }},
      {"infinite duration", [](Shape& s) { s.sequences.at(1)->duration = INFINITY; }},
      {"triggers", [](Shape& s) { s.sequences.at(1)->triggerCount = 1; }},
      {"detail root", [](Shape& s) { s.details.at(0)->rootNode = 5; }},
      {"transition", [](Shape& s) { s.transitions.at(0)->endSequence = 2; }},
      {"always drawn", [](Shape& s) { s.alwaysDrawnNode = 2; }},
      {"name end", [](Shape& s) { std::memset(s.names.at(0)->text, 'x', 24); }},
  };
  for (const Corruption& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<Shape> s = sampleShape();
    c.change(*s);
    EXPECT_EQ(loaded<Shape>(stored(*s)), nullptr);
  }
}

TEST(ShapeFile, RefusesTruncatedNewerAndHugeFiles) {
  const Bytes good = stored(*sampleShape());
  // Cut anywhere inside the data: the block header still claims the whole size.
  for (size_t keep : {size_t(20), size_t(100), good.size() / 2, good.size() - 8}) {
    Bytes cut(good.begin(), good.begin() + std::ptrdiff_t(keep));
    EXPECT_EQ(loaded<Shape>(cut), nullptr) << keep;
  }
  // A newer version is not misread as this one.
  Bytes newer = good;
  const size_t versionAt = 8 + 2 + 10;  // header, name length, "QZ::Shape" and its NUL
  ASSERT_EQ(newer[versionAt], 8);
  newer[versionAt] = 9;
  EXPECT_EQ(loaded<Shape>(newer), nullptr);
  // A count far beyond the data is a truncated file, not a huge allocation.
  Bytes huge = good;
  huge[versionAt + 4 + 3] = 0x7F;  // node count's top byte
  EXPECT_EQ(loaded<Shape>(huge), nullptr);
}

TEST(ShapeFile, AFailedMeshFailsTheShapeEvenWithAGoodListAfterIt) {
  std::unique_ptr<Shape> s = sampleShape();
  // A face of the mesh names a vertex beyond its frame.
  static_cast<CelAnimMesh*>(*s->meshes.at(0))->faces.at(0)->c = 9;
  EXPECT_EQ(loaded<Shape>(stored(*s)), nullptr);
}

}  // namespace
