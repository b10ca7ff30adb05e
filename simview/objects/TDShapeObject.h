#pragma once
// The display object of a world object: owns the shape instance, places it
// with a position and a rotation, animates it, and answers node queries,
// line tests and break-off. Headless for now: queueing and drawing do
// nothing until the simulation's scene pass exists.

#include <cstdint>
#include <memory>
#include <vector>

#include "Core/code/Box.h"
#include "Core/code/Euler.h"
#include "Core/code/Matrix.h"
#include "Core/code/Point.h"

class ResourceManager;
namespace QZ {
class CollisionList;
class ShapeInstance;
}  // namespace QZ

class TDShapeObject {
 public:
  enum : uint32_t {
    kShapeLoaded = 0x8,
    kNoDistanceLimit = 0x200,
  };
  static constexpr size_t kNameSize = 50;

  TDShapeObject();
  virtual ~TDShapeObject();
  TDShapeObject(const TDShapeObject&) = delete;
  TDShapeObject& operator=(const TDShapeObject&) = delete;

  // The resource manager the shapes are locked from (the game's).
  static void setResourceManager(ResourceManager* manager);
  static double getFarDistance() { return 100000.0; }

  virtual void reset();
  virtual void setPosition(const Point3F& position);
  virtual float getRadius() const;
  QZ::ShapeInstance* getShapeInstance() const { return instance_.get(); }
  virtual bool loadShape(const char* name);
  virtual bool unloadShape();
  virtual void queueForRender() {}
  virtual void update(float dt);
  virtual void resetDamage();

  void setTransform(const EulerF& rotation);
  const Point3F& getPosition() const { return position_; }
  const TMat3F& getTransform() const { return transform_; }
  const char* getShapeName() const { return name_; }
  bool testFlag(uint32_t bits) const { return (flags_ & bits) != 0; }

  // Node indices of the shape; `local`: in object space, else world.
  bool getNodeBox(int32_t node, Box3F& out, bool local) const;
  bool getNodeCenter(int32_t node, Point3F& out, bool local) const;
  bool getNodeExtent(int32_t node, Point3F& out) const;
  bool collectNodeTree(int32_t node, std::vector<int32_t>& out) const;
  // The segment in world coordinates against the shape's first detail.
  bool collideLine(const Point3F& start, const Point3F& end, QZ::CollisionList& list);
  // The shape's library has no break operation yet: the node and everything
  // below it are hidden, so they no longer draw nor collide.
  bool detachNode(int32_t node);

 protected:
  uint32_t flags_ = 0;
  Point3F position_{0, 0, 0};
  EulerF rotation_{0, 0, 0};
  TMat3F transform_;
  TMat3F inverse_;
  std::unique_ptr<QZ::ShapeInstance> instance_;
  char name_[kNameSize] = {};
};
