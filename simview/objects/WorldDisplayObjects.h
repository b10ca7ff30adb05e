#pragma once
// The display objects of the world's own objects (effects, projectiles,
// buildings): a shape object that animates its first sequence and answers
// the line test, and a line and a flat rectangle. Headless: they hold what
// they are given and draw nothing until the scene pass exists.

#include <memory>

#include "shapes/instance/AnimationThread.h"
#include "simview/objects/TDShapeObject.h"
#include "world/display/WorldDisplays.h"

class TDWorldShapeObject : public TDShapeObject, public world::ShapeDisplay {
 public:
  TDWorldShapeObject();
  ~TDWorldShapeObject() override;

  // Registers these objects as the world's display objects.
  static void registerWithWorld();

  // world::ShapeDisplay
  bool loadShape(const char* name) override { return TDShapeObject::loadShape(name); }
  void setPosition(const Point3F& metres) override { TDShapeObject::setPosition(metres); }
  void setRotation(const Point3F& radians) override;
  void changeFlags(uint32_t set, uint32_t clear) override { flags_ = (flags_ | set) & ~clear; }
  float getRadius() const override { return TDShapeObject::getRadius(); }
  bool getBounds(Point3F& min, Point3F& max) const override;
  void update(float dt) override { TDShapeObject::update(dt); }
  void queueForRender() override {}
  bool lineTest(const Point3F& start, const Point3F& end, world::ShapeHit& hit) override;
  void addBulletHole(int32_t, const Point3F&, const Point3F&) override {}
  bool startAnimation() override;
  bool hasAnimation() const override { return thread_ != nullptr; }
  bool animationLoops() const override;
  float animationPosition() const override;
  void advanceAnimation(float dt) override;

 private:
  QZ::ShapeInstance::Thread* thread_ = nullptr;  // owned by the shape instance
};

class TDWorldLineObject : public world::LineDisplay {
 public:
  bool loadShape(const char*) override { return true; }
  void setEnds(const Point3F& a, const Point3F& b) override {
    ends_[0] = a;
    ends_[1] = b;
  }
  void setColor(float, float, float) override {}
  void setWidth(float) override {}
  void setIntensity(uint8_t) override {}
  void setRotation(const Point3F&) override {}
  void update(float) override {}
  void queueForRender() override {}

 private:
  Point3F ends_[2] = {{0, 0, 0}, {0, 0, 0}};
};

class TDWorldRectObject : public world::RectDisplay {
 public:
  bool loadBitmap(const char*) override { return true; }
  void setPlacement(const Point3F&, const Point3F&) override {}
  void changeFlags(uint32_t, uint32_t) override {}
  void setIntensity(uint8_t) override {}
  void moveCorners(int32_t, int32_t) override {}
  void update(float) override {}
  void queueForRender() override {}
};
