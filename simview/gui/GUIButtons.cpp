#include "gfx/GFXBitmap.h"
#include "gfx/GFXFont.h"
#include "gfx/GFXSurface.h"
#include "simview/gui/GUIExtendedControls.h"

namespace {
constexpr uint32_t kFocusedPressed = guiflag::kFocused | guiflag::kPressed;
}

void GUIBitmapButton::setBitmap(GFXBitmap* picture) {
  bitmap = picture;
  if (picture) picture->flags |= 1;  // colour 0 shows what lies beneath
}

bool GUIBitmapButton::hitTest(const Point2I& origin, const Point2I& point) {
  if (!GFXSprite::hitTest(origin, point) || !bitmap || !bitmap->pixels) return false;
  int32_t x = point.x - (rect.x0 + origin.x), y = point.y - (rect.y0 + origin.y);
  if (x >= bitmap->width || y >= bitmap->height) return false;
  return bitmap->row(y)[x * (bitmap->bitDepth / 8)] != 0;
}

void GUIBitmapButton::draw(GFXSurface* surface, const Point2I& origin) {
  RectI r = offsetRect(rect, origin);
  if ((flags & guiflag::kButtonStateMask) == kFocusedPressed) r = offsetRect(r, {3, 3});
  Point2I at = r.upperLeft();
  if (bitmap) surface->drawBitmap(bitmap, &at);
  if (text && font) guiDrawText(surface, font, textFormat, r, text);
}

GUIParam GUIBitmapButton::onMessage(void* target, uint32_t message, GUIParam p1, GUIParam p2) {
  using namespace guiflag;
  if (target != this) return 0;
  switch (message) {
    case guimsg::kLeftDown: return leftPress(p1);
    case guimsg::kRightDown: {
      int32_t answer = notify(message, p1, p2);
      dragAnchor = guiPoint(p1);
      return answer != 0;
    }
    case guimsg::kRightDrag: {
      flags |= kDragPressed | kFocused;
      int32_t answer = notify(message, p1, p2);
      dragAnchor = guiPoint(p1);
      return answer != 0;
    }
    case guimsg::kRightUp:
      if (flags & kHovered) notify(message, p1, p2);
      flags &= ~(kDragPressed | kSizing | kHovered | kPressed);
      return 0;
    case guimsg::kHitTest: return hitTestWithCursor(p1, p2);
    default: return GUIControl::onMessage(target, message, p1, p2);
  }
}

void GUIMenuButton::draw(GFXSurface* surface, const Point2I& origin) {
  RectI r = offsetRect(rect, origin);
  GFXBitmap* face;
  if (flags & guiflag::kEnabled) {
    face = (flags & guiflag::kButtonStateMask) == kFocusedPressed && pressedBitmap ? pressedBitmap
                                                                                   : bitmap;
  } else {
    face = disabledBitmap ? disabledBitmap : bitmap;
  }
  Point2I at = r.upperLeft();
  if (face) surface->drawBitmap(face, &at);
  if (!text || !font) return;
  int32_t h = font->getHeight();
  int32_t top = r.y0 + (r.y1 - h - r.y0) / 2;
  RectI line(r.x0, top, r.x1, top + h);
  guiDrawText(surface, font, textFormat, line, text);
}

void GUITextureButton::draw(GFXSurface* surface, const Point2I& origin) {
  RectI r = offsetRect(rect, origin);
  uint32_t state = flags & guiflag::kButtonStateMask;
  if (state == kFocusedPressed) r = offsetRect(r, {2, 2});
  RectI inner = insetRect(r, 2);
  Point2I at = r.upperLeft();
  Point2I extent = getSize();
  if (bitmap) surface->drawBitmapStretch(bitmap, &at, &extent);
  if (state == guiflag::kFocused || state == kFocusedPressed) {
    surface->drawRect(&inner, guicolour::kOutline);
  }
  if (text && font) guiDrawText(surface, font, textFormat, r, text);
}
