#pragma once
// The base of everything the in-flight GUI shows: a rectangle relative to its
// parent's origin, a flag word, a velocity and the operations that update,
// draw, move, resize and hit-test it.

#include <cstdint>

#include "Core/code/Point.h"
#include "Core/code/Rect.h"

class GFXBitmap;
class GFXSurface;

class GFXSprite {
 public:
  GFXSprite();
  explicit GFXSprite(const RectI& rect, Point2I velocity = {0, 0}, uint32_t flags = 0);
  virtual ~GFXSprite() = default;

  virtual void update(const Point2I& origin, float dt);  // origin is passed on, unused
  virtual void advance(const Point2I& origin, float dt);
  virtual void draw(GFXSurface* surface, const Point2I& origin);
  virtual void setSize(const Point2I& extent);
  virtual void moveTo(const Point2I& position);
  virtual bool hitTest(const Point2I& origin, const Point2I& point);
  virtual void setFlags(uint32_t mask, bool on);

  bool hasFlags(uint32_t mask) const { return (flags & mask) == mask; }
  Point2I getSize() const { return {rect.x1 - rect.x0, rect.y1 - rect.y0}; }
  Point2I getPosition() const { return rect.upperLeft(); }
  void setDragAnchor(const Point2I& point) { dragAnchor = point; }
  void updateAndDraw(GFXSurface* surface, const Point2I& origin, float dt);
  // The area the sprite left, filled with a colour or covered with the same
  // region of a bitmap.
  void eraseBackground(GFXSurface* surface, uint8_t colour, const Point2I& origin);
  void eraseBackground(GFXSurface* surface, GFXBitmap* bitmap, const Point2I& origin);

  RectI rect{0, 0, 0, 0};
  RectI shownRect{0, 0, 0, 0};
  RectI previousShownRect{0, 0, 0, 0};
  RectI previousRect{0, 0, 0, 0};
  Point2I velocity{0, 0};
  Point2I dragAnchor{0, 0};
  uint32_t flags = 0;
};

inline RectI offsetRect(const RectI& r, const Point2I& by) {
  return {r.x0 + by.x, r.y0 + by.y, r.x1 + by.x, r.y1 + by.y};
}
inline RectI insetRect(const RectI& r, int32_t by) {
  return {r.x0 + by, r.y0 + by, r.x1 - by, r.y1 - by};
}
