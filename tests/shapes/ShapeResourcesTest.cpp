// Shapes and material lists as resources: each type loads its own class only.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Core/code/ResourceCache.h"
#include "Core/code/ResourceManager.h"
#include "ShapeTestSupport.h"
#include "shapes/materials/MaterialList.h"
#include "shapes/model/Shape.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace shapetest;

std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// A small valid shape: one node carrying one box.
std::unique_ptr<QZ::Shape> tinyShape() {
  auto s = std::make_unique<QZ::Shape>();
  s->names.push_back(name("root"));
  s->nodes.push_back({0, -1, 0, 0, 0});
  QZ::Shape::Transform t{};
  t.setRotation(QuatF(0, 0, 0, 1));
  t.translation = Point3F(0, 0, 0);
  s->transforms.push_back(t);
  s->meshes.push_back(makeMesh({{{0, 0, 0, 0}, {1, 1, 1, 0}, {0, 0, 1, 0}}}, {face(0, 1, 2)}));
  s->objects.push_back({0, 0, 0, 0, 0, Point3F(0, 0, 0), 0, 0});
  s->details.push_back({0, 0.0f});
  return s;
}

TEST(ShapeResources, EachTypeLoadsItsOwnClassOnly) {
  testsupport::TempFolder folder;
  QZ::MaterialList list(2, 1);
  list[1].flags = 0x401;
  folder.write("paint.qml", text(stored(list)));
  folder.write("plane.qzs", text(stored(*tinyShape())));
  folder.write("wrong.qzs", text(stored(list)));      // a material list under a shape's name
  folder.write("broken.qzs", text(Bytes(40, 0x55)));  // no persistent object at all
  ResourceManager manager;
  manager.setSearchPath(folder.path().c_str());

  ResourceObject* plane = manager.lock("plane.qzs");
  ASSERT_NE(plane, nullptr);
  ASSERT_NE(plane->object, nullptr);
  EXPECT_EQ(static_cast<QZ::Shape*>(plane->object)->findNode("root"), 0);
  ResourceObject* paint = manager.lock("paint.qml");
  ASSERT_NE(paint, nullptr);
  ASSERT_NE(paint->object, nullptr);
  EXPECT_EQ((*static_cast<QZ::MaterialList*>(paint->object))[1].flags, 0x401u);
  for (const char* refused : {"wrong.qzs", "broken.qzs"}) {
    ResourceObject* r = manager.lock(refused);
    ASSERT_NE(r, nullptr) << refused;
    EXPECT_EQ(r->object, nullptr) << refused;
    manager.unlock(r);
  }
  manager.unlock(plane);
  manager.unlock(paint);
}

TEST(ShapeResources, TheTimedCacheReadsShapesAndLists) {
  testsupport::TempFolder folder;
  testsupport::ScopedCurrentFolder here(folder.path());
  folder.write("cached.qzs", text(stored(*tinyShape())));
  QZ::MaterialList list(1, 1);
  folder.write("cached.qml", text(stored(list)));
  void* shape = ResourceCache::acquire(ResourceCache::Shape, "cached.qzs");
  void* materials = ResourceCache::acquire(ResourceCache::MaterialList, "cached.qml");
  EXPECT_NE(shape, nullptr);
  EXPECT_NE(materials, nullptr);
  if (void* last = ResourceCache::release("cached.qzs")) delete static_cast<QZ::Shape*>(last);
  if (void* last = ResourceCache::release("cached.qml"))
    delete static_cast<QZ::MaterialList*>(last);
  ResourceCache::flush();
}

}  // namespace

namespace {

TEST(ShapeResources, AMaterialListLocksItsTexturesWhileLoaded) {
  testsupport::TempFolder folder;
  folder.write("skin.dat", "texels");
  ResourceManager manager;
  manager.setSearchPath(folder.path().c_str());
  QZ::MaterialList list(3, 1);
  list[0].flags = 0x203;
  std::strcpy(list[0].textureName, "skin.dat");
  list[1].flags = 0x203;
  std::strcpy(list[1].textureName, "missing.dat");  // no such resource: no texture, no report
  list[2].flags = 0x201;
  list.load(&manager);
  ResourceObject* skin = manager.find("skin.dat");
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->lockCount, 1);
  EXPECT_EQ(list[0].texture, skin);
  EXPECT_EQ(list[1].texture, nullptr);
  list.load(&manager);  // once only
  EXPECT_EQ(skin->lockCount, 1);
  {
    QZ::MaterialList copy(list);  // a copy locks nothing
    EXPECT_EQ(copy[0].texture, nullptr);
    EXPECT_EQ(skin->lockCount, 1);
  }
  list.unload();
  EXPECT_EQ(skin->lockCount, 0);
  EXPECT_EQ(list[0].texture, nullptr);
}

}  // namespace
