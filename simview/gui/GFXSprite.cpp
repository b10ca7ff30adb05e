#include "simview/gui/GFXSprite.h"

#include "gfx/GFXSurface.h"
#include "simview/gui/GuiTypes.h"

GFXSprite::GFXSprite() = default;

GFXSprite::GFXSprite(const RectI& r, Point2I v, uint32_t f)
    : rect(r), shownRect(r), velocity(v), flags(f) {}

void GFXSprite::update(const Point2I& origin, float dt) {
  if (flags & guiflag::kFrozen) return;
  advance(origin, dt);
  shownRect = rect;
}

void GFXSprite::advance(const Point2I&, float dt) {
  float scale = (flags & guiflag::kTimeScaled) ? dt : 1.0f;
  auto dx = int32_t(float(velocity.x) * scale), dy = int32_t(float(velocity.y) * scale);
  rect = offsetRect(rect, {dx, dy});
}

void GFXSprite::draw(GFXSurface*, const Point2I&) {}

void GFXSprite::setSize(const Point2I& extent) {
  previousShownRect = shownRect;
  previousRect = rect;
  rect.x1 = rect.x0 + extent.x;
  rect.y1 = rect.y0 + extent.y;
  shownRect.x1 = shownRect.x0 + extent.x;
  shownRect.y1 = shownRect.y0 + extent.y;
}

void GFXSprite::moveTo(const Point2I& position) {
  previousRect = rect;
  previousShownRect = shownRect;
  rect = offsetRect(rect, {position.x - rect.x0, position.y - rect.y0});
  shownRect = rect;
}

bool GFXSprite::hitTest(const Point2I& origin, const Point2I& p) {
  RectI r = offsetRect(rect, origin);
  return p.x >= r.x0 && p.x <= r.x1 && p.y >= r.y0 && p.y <= r.y1;
}

void GFXSprite::setFlags(uint32_t mask, bool on) { flags = (flags & ~mask) | (on ? mask : 0); }

void GFXSprite::updateAndDraw(GFXSurface* surface, const Point2I& origin, float dt) {
  update(origin, dt);
  draw(surface, origin);
}

void GFXSprite::eraseBackground(GFXSurface* surface, uint8_t colour, const Point2I& origin) {
  if (flags & guiflag::kNoErase) return;
  RectI r = offsetRect(previousShownRect, origin);
  surface->fillRect(&r, colour);
}

void GFXSprite::eraseBackground(GFXSurface* surface, GFXBitmap* bitmap, const Point2I& origin) {
  if ((flags & guiflag::kNoErase) || bitmap == nullptr) return;
  RectI r = offsetRect(previousShownRect, origin);
  Point2I at = r.upperLeft();
  surface->drawBitmapRegion(bitmap, &r, &at);
}
