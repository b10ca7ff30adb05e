#pragma once
// What the world's objects ask of their display objects: shapes placed and
// animated (effects, buildings, projectiles), lines (tracers, plain rounds)
// and flat rectangles (blast rings), with the line test and bullet holes
// of the hit code. The display objects live above the world; they register
// a factory here. While none is registered nothing is made, and an object
// without a display behaves as the headless game expects (an effect ends at
// once, a ground object cannot be hit by a round's line test).

#include <cstdint>
#include <memory>

#include "Core/code/Point.h"

namespace world {

struct ShapeHit {
  int32_t node = -1;
  Point3F point{0.0f, 0.0f, 0.0f};   // object coordinates, metres
  Point3F normal{0.0f, 0.0f, 1.0f};  // object coordinates
};

// Display flag bits the world sets and clears.
enum DisplayFlag : uint32_t {
  kDisplayNoShadow = 0x100,
  kDisplayNoDistanceLimit = 0x200,
  kDisplayLit = 0x1000,
  kDisplayTranslucent = 0x8000,
};

class ShapeDisplay {
 public:
  virtual ~ShapeDisplay() = default;
  virtual bool loadShape(const char* name) = 0;
  virtual void setPosition(const Point3F& metres) = 0;
  virtual void setRotation(const Point3F& radians) = 0;
  virtual void changeFlags(uint32_t set, uint32_t clear) = 0;
  virtual float getRadius() const = 0;
  // The shape's bounds in its own frame; false without a shape.
  virtual bool getBounds(Point3F& min, Point3F& max) const = 0;
  virtual void update(float dt) = 0;
  virtual void queueForRender() = 0;
  // The segment (world metres) against the shape at its place.
  virtual bool lineTest(const Point3F& start, const Point3F& end, ShapeHit& hit) = 0;
  virtual void addBulletHole(int32_t node, const Point3F& point, const Point3F& normal) = 0;
  // The animation thread playing sequence 0: false when the shape has none.
  virtual bool startAnimation() = 0;
  virtual bool hasAnimation() const = 0;
  virtual bool animationLoops() const = 0;
  virtual float animationPosition() const = 0;  // 0 to 1
  virtual void advanceAnimation(float dt) = 0;
};

class LineDisplay {
 public:
  virtual ~LineDisplay() = default;
  virtual bool loadShape(const char* name) = 0;  // null or "": a plain line
  virtual void setEnds(const Point3F& a, const Point3F& b) = 0;
  virtual void setColor(float red, float green, float blue) = 0;
  virtual void setWidth(float width) = 0;
  virtual void setIntensity(uint8_t intensity) = 0;
  virtual void setRotation(const Point3F& radians) = 0;
  virtual void update(float dt) = 0;
  virtual void queueForRender() = 0;
};

class RectDisplay {
 public:
  virtual ~RectDisplay() = default;
  virtual bool loadBitmap(const char* name) = 0;
  virtual void setPlacement(const Point3F& position, const Point3F& rotation) = 0;
  virtual void changeFlags(uint32_t set, uint32_t clear) = 0;
  virtual void setIntensity(uint8_t intensity) = 0;
  virtual void moveCorners(int32_t width, int32_t height) = 0;  // from (0, 0)
  virtual void update(float dt) = 0;
  virtual void queueForRender() = 0;
};

// A piece broken off a display object, placed where it was in the world.
struct BrokenPiece {
  std::unique_ptr<ShapeDisplay> display;
  Point3F position{0.0f, 0.0f, 0.0f};
  Point3F rotation{0.0f, 0.0f, 0.0f};  // radians
};

struct DisplayFactory {
  std::unique_ptr<ShapeDisplay> (*shape)() = nullptr;
  std::unique_ptr<LineDisplay> (*line)() = nullptr;
  std::unique_ptr<RectDisplay> (*rect)() = nullptr;
};

void setDisplayFactory(const DisplayFactory& factory);  // all null: none
std::unique_ptr<ShapeDisplay> makeShapeDisplay();       // null while none is registered
std::unique_ptr<LineDisplay> makeLineDisplay();
std::unique_ptr<RectDisplay> makeRectDisplay();

}  // namespace world
