/*
 * Compiles a shape from text, registers it with a resource manager and makes instances of it, so a
 * test can describe its geometry inline. The constructor parses, assembles, registers and locks in
 * that order, and the destructor unlocks; instance() then builds on the locked resource. The free
 * functions fetch an object instance by node and compare points and matrices within a tolerance.
 */
#pragma once
// Shapes compiled from shapebuild source text and held by a resource manager, as the game holds
// them, for the instance tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/code/ResourceManager.h"
#include "shapes/instance/ShapeInstance.h"
#include "tools/shapebuild/ShapeAssembly.h"
#include "tools/shapebuild/ShapeSource.h"

namespace instancetest {

// One shape from one source section, registered under a name and locked once by the fixture.
class ShapeResource {
 public:
  explicit ShapeResource(const std::string& text, const char* name = "fixture.qzs") {
    std::vector<shapebuild::ShapeSource> sections;
    std::string error;
    std::unique_ptr<QZ::Shape> shape;
    if (shapebuild::parseSource(text, "fixture", &sections, &error) && sections.size() == 1)
      shape = shapebuild::assembleShape(sections[0], &error);
    // Not ASSERT_NE: gtest's fatal assertions return from the function, which a constructor cannot
    // contain, hence the explicit return below.
    EXPECT_NE(shape, nullptr) << error;
    if (shape == nullptr) return;
    // Taken before release() empties the unique_ptr; the lookups below read the shape through it.
    shape_ = shape.get();
    if (!manager.addObject(name, shape.release(), false)) return;
    resource = manager.lock(name);
  }
  ~ShapeResource() { manager.unlock(resource); }
  // The destructor unlocks, so a copy would unlock the same resource a second time.
  ShapeResource(const ShapeResource&) = delete;
  ShapeResource& operator=(const ShapeResource&) = delete;

  QZ::Shape& shape() const { return *shape_; }
  std::unique_ptr<QZ::ShapeInstance> instance() {
    return std::make_unique<QZ::ShapeInstance>(resource, manager);
  }
  int32_t node(const char* name) const { return shape_->findNode(name); }
  // Objects store their name as an index, so the text is looked up once and the indices compared.
  // The first match wins; -1 means none.
  int32_t object(const char* name) const {
    const int32_t text = shape_->findName(name);
    for (int32_t i = 0; i < int32_t(shape_->objects.count()); ++i) {
      if (shape_->objects.at(i)->name == text) return i;
    }
    return -1;
  }

  ResourceManager manager;
  ResourceObject* resource = nullptr;

 private:
  QZ::Shape* shape_ = nullptr;
};

// Null when i is past the node's objects or the object is of another type. The node itself must
// exist, as its instance is dereferenced unchecked.
inline QZ::ShapeInstance::ShapeObjectInstance* objectOn(QZ::ShapeInstance& instance, int32_t node,
                                                        size_t i = 0) {
  auto& objects = instance.nodeInstance(node)->objects;
  if (i >= objects.size()) return nullptr;
  return dynamic_cast<QZ::ShapeInstance::ShapeObjectInstance*>(objects[i].get());
}

inline void expectPoint(const Point3F& got, const Point3F& want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

inline void expectMatrix(const TMat3F& got, const TMat3F& want, float tolerance = 1e-4f) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(got.m[i][j], want.m[i][j], tolerance) << i << j;
  expectPoint(got.translation, want.translation, tolerance);
}

}  // namespace instancetest
