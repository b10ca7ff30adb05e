#pragma once
// Display objects for the world's tests: they remember what they were told
// and answer the animation and line-test questions as the test sets them.

#include <memory>
#include <vector>

#include "world/display/WorldDisplays.h"

struct FakeDisplays {
  // What newly made shapes answer.
  static inline bool animated = true;
  static inline bool loops = false;
  static inline bool lineHits = false;
  static inline int queued = 0;
  static inline int shapesMade = 0;

  struct Shape : world::ShapeDisplay {
    bool hasThread = animated, looping = loops;
    float position = 0.0f;
    bool loadShape(const char*) override { return true; }
    void setPosition(const Point3F&) override {}
    void setRotation(const Point3F&) override {}
    void changeFlags(uint32_t, uint32_t) override {}
    float getRadius() const override { return 1.0f; }
    bool getBounds(Point3F& lo, Point3F& hi) const override {
      lo.set(-1.0f, -1.0f, -0.5f);
      hi.set(1.0f, 1.0f, 0.5f);
      return true;
    }
    void update(float) override {}
    void queueForRender() override { ++queued; }
    bool lineTest(const Point3F&, const Point3F&, world::ShapeHit& hit) override {
      hit = world::ShapeHit{};
      return lineHits;
    }
    void addBulletHole(int32_t, const Point3F&, const Point3F&) override {}
    bool startAnimation() override { return hasThread; }
    bool hasAnimation() const override { return hasThread; }
    bool animationLoops() const override { return looping; }
    float animationPosition() const override { return position; }
    void advanceAnimation(float dt) override { position += dt; }  // one second long
  };

  struct Line : world::LineDisplay {
    bool loadShape(const char*) override { return true; }
    void setEnds(const Point3F&, const Point3F&) override {}
    void setColor(float, float, float) override {}
    void setWidth(float) override {}
    void setIntensity(uint8_t) override {}
    void setRotation(const Point3F&) override {}
    void update(float) override {}
    void queueForRender() override { ++queued; }
  };

  struct Rect : world::RectDisplay {
    static inline uint8_t lastIntensity = 0;
    static inline int32_t lastCorner = 0;
    bool loadBitmap(const char*) override { return true; }
    void setPlacement(const Point3F&, const Point3F&) override {}
    void changeFlags(uint32_t, uint32_t) override {}
    void setIntensity(uint8_t v) override { lastIntensity = v; }
    void moveCorners(int32_t w, int32_t) override { lastCorner = w; }
    void update(float) override {}
    void queueForRender() override { ++queued; }
  };

  static void install() {
    animated = true;
    loops = false;
    lineHits = false;
    queued = 0;
    shapesMade = 0;
    world::setDisplayFactory(
        {[]() -> std::unique_ptr<world::ShapeDisplay> {
           ++shapesMade;
           return std::make_unique<Shape>();
         },
         []() -> std::unique_ptr<world::LineDisplay> { return std::make_unique<Line>(); },
         []() -> std::unique_ptr<world::RectDisplay> { return std::make_unique<Rect>(); }});
  }
  static void uninstall() { world::setDisplayFactory({}); }
};
