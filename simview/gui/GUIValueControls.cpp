// The slider, the radio group and the check box.
#include <algorithm>
#include <cstring>

#include "gfx/GFXBitmap.h"
#include "gfx/GFXFont.h"
#include "gfx/GFXSurface.h"
#include "simview/gui/GUIExtendedControls.h"

// The range starts as the rectangle's width with both edges included: x0 10 and x1 109 give 100.
GUISliderControl::GUISliderControl(const GUIControlData& data)
    : GUIBitmap(data), range(data.rect.x1 - data.rect.x0 + 1) {}

void GUISliderControl::draw(GFXSurface* surface, const Point2I& origin) {
  Point2I p(rect.x0 + origin.x, rect.y0 + origin.y);
  if (bitmap) surface->drawBitmap(bitmap, &p);
  GFXBitmap* thumb = dragging && pressedThumbBitmap ? pressedThumbBitmap : thumbBitmap;
  if (!thumb) return;
  // Places the thumb's hot spot, not its corner, on the track origin; position then shifts it
  // along one axis.
  Point2I at(p.x + trackOrigin.x - thumbHotSpot.x, p.y + trackOrigin.y - thumbHotSpot.y);
  if (horizontal) {
    at.x += position;
  } else {
    at.y += position;
  }
  surface->drawBitmap(thumb, &at);
}

GUIParam GUISliderControl::onMessage(void* target, uint32_t message, GUIParam p1, GUIParam p2) {
  if (target != this) return 0;
  switch (message) {
    case guimsg::kLeftDown:
    // A press and a drag act alike, so a press anywhere on the slider moves the thumb there at
    // once.
    case guimsg::kLeftDrag: {
      if (!(flags & guiflag::kEnabled)) return 0;
      dragging = 1;
      flags |= guiflag::kMoving | guiflag::kPressed;
      // The notification goes out before position changes, so a callback that reads it sees the
      // value from the previous message.
      int32_t answer = notify(message, p1, p2);
      Point2I point = guiPoint(p1), o = guiOrigin(p2);
      dragAnchor = point;
      int32_t v = horizontal ? point.x - (rect.x0 + o.x) : point.y - (rect.y0 + o.y);
      int32_t b = horizontal ? trackOrigin.x : trackOrigin.y;
      // Clamps to 0..range, measured from the track's start. With the slider's left edge at 120 on
      // screen, a track origin of 8 and a range of 100, a point at 178 gives v 58 and position 50.
      position = v < b ? 0 : v > b + range ? range : v - b;
      return answer != 0;
    }
    case guimsg::kLeftUp: dragging = 0; return GUIControl::onMessage(target, message, p1, p2);
    case guimsg::kHitTest:
      // Leaving the slider during a drag ends it as a release over it,
      // before the miss clears the press.
      if (dragging && (flags & guiflag::kVisible) && !(flags & guiflag::kNoHitTest) &&
          !hitTest(guiOrigin(p2), guiPoint(p1))) {
        flags |= guiflag::kHovered;
        // The nested release clears dragging, so further misses do not release again.
        onMessage(this, guimsg::kLeftUp, p1, p2);
      }
      return hitTestWithCursor(p1, p2);
    default: return GUIControl::onMessage(target, message, p1, p2);
  }
}

GUIRadioControl::~GUIRadioControl() { delete[] options; }

int32_t GUIRadioControl::markerWidth() const {
  // The unselected bitmap decides the column for all rows, whichever marker a row shows, so texts
  // stay aligned. The 2 is the gap before the text.
  if (bitmap) return bitmap->width + 2;
  if (selectedBitmap) return selectedBitmap->width + 2;
  return 0;
}

int32_t GUIRadioControl::selectedOption() const {
  // A press stores its row unclamped, so selected can lie outside the options. With 3 options, a
  // stored 3 is reported as -1.
  return selected >= 0 && uint32_t(selected) < optionCount ? selected : -1;
}

void GUIRadioControl::setRowHeight(int32_t h) {
  // Zero asks for the font's height. Without a font it stays zero, and presses are then ignored.
  rowHeight = h ? h : (font ? font->getHeight() : 0);
}

void GUIRadioControl::setOptionCount(uint32_t n) {
  // The old texts are dropped and the new ones start empty; selected is left alone.
  delete[] options;
  options = n ? new char[n][kOptionSize]() : nullptr;
  optionCount = n;
  if (rowHeight == 0 && font) rowHeight = font->getHeight();
  // A provisional width, with room for kOptionSize characters per row; setOptionText replaces it
  // with the measured one.
  int32_t width =
      (bitmap ? bitmap->width + 2 : 0) + int32_t(kOptionSize) * (font ? font->getWidth() : 0);
  setSize({width, rowHeight * int32_t(n)});
}

void GUIRadioControl::setOptionText(uint32_t i, const char* optionText) {
  if (i >= optionCount) return;
  std::strncpy(options[i], optionText ? optionText : "", kOptionSize);
  // strncpy adds no terminator when the text fills the slot, so a long text is cut to kOptionSize
  // - 1 characters.
  options[i][kOptionSize - 1] = 0;
  int32_t m = 0;
  if (font) {
    // Every option is measured again, since replacing the widest text can make the control
    // narrower.
    for (uint32_t k = 0; k < optionCount; ++k) m = std::max(m, font->getStringWidth(options[k]));
  }
  int32_t w = bitmap ? bitmap->width + m + 2 : selectedBitmap ? selectedBitmap->width + m + 2 : m;
  setSize({w, rowHeight * int32_t(optionCount)});
}

void GUIRadioControl::draw(GFXSurface* surface, const Point2I& origin) {
  if (!options || !font) return;
  RectI r = offsetRect(rect, origin);
  int32_t x = markerWidth();
  for (uint32_t i = 0; i < optionCount; ++i) {
    int32_t top = int32_t(i) * rowHeight;
    RectI row(r.x0 + x, r.y0 + top, r.x0 + x + font->getStringWidth(options[i]),
              r.y0 + top + rowHeight);
    guiDrawText(surface, font, textFormat, row, options[i]);
    GFXBitmap* marker = int32_t(i) == selected ? selectedBitmap : bitmap;
    Point2I at(r.x0, r.y0 + top);
    if (marker) surface->drawBitmap(marker, &at);
  }
}

GUIParam GUIRadioControl::onMessage(void* target, uint32_t message, GUIParam p1, GUIParam p2) {
  if (target != this) return 0;
  // Only the pointer's messages carry a point and an origin.
  auto row = [&] { return (guiPoint(p1).y - (rect.y0 + guiOrigin(p2).y)) / rowHeight; };
  switch (message) {
    case guimsg::kLeftDown:
      // The row calculation divides by rowHeight, so zero must be turned away first. With the top
      // edge at 110 on screen and rows of 12, a point at y 135 gives 25 / 12, row 2.
      if (!(flags & guiflag::kEnabled) || rowHeight == 0) return 0;
      // Set before the base class handles the press, so whatever that runs sees the new selection.
      selected = row();
      return GUIControl::onMessage(target, message, p1, p2);
    case guimsg::kHitTest: {
      GUIParam hit = hitTestWithCursor(p1, p2);
      hoverOption = hit && rowHeight != 0 ? row() : -1;
      return hit;
    }
    default: return GUIControl::onMessage(target, message, p1, p2);
  }
}

void GUICheckBoxControl::draw(GFXSurface* surface, const Point2I& origin) {
  bool hasText = text && font;
  int32_t w = hasText ? font->getStringWidth(text) : 0;
  int32_t h = hasText ? font->getHeight() : 0;
  // The layout uses the unchecked image whenever there is one, in either state, so the text does
  // not shift when the box is toggled.
  GFXBitmap* image = bitmap ? bitmap : checkedBitmap;
  if (image) {
    h = std::max(h, image->height);
    w += image->width + (text ? 4 : 0);
  }
  // Drawing also sets the control's size. A 16 by 16 image and a text of 50 by 12 give 70 by 16,
  // with 4 between them.
  setSize({w, h});
  RectI r = offsetRect(rect, origin);
  GFXBitmap* box = checked ? checkedBitmap : bitmap;
  Point2I at = r.upperLeft();
  if (box) surface->drawBitmap(box, &at);
  if (hasText) {
    int32_t shift = image ? image->width + 4 : 0;
    guiDrawText(surface, font, textFormat, offsetRect(r, {shift, 0}), text);
  }
}

GUIParam GUICheckBoxControl::onMessage(void* target, uint32_t message, GUIParam p1, GUIParam p2) {
  if (target != this) return 0;
  switch (message) {
    case guimsg::kLeftDown: {
      if (!hasFlags(guiflag::kEnabled | guiflag::kVisible)) return 0;
      // Toggled before the base class sees the press, so its handling finds the new state.
      checked ^= 1;
      GUIParam answer = GUIControl::onMessage(target, message, p1, p2);
      // The release follows at once, so the click completes on the press. The answer returned is
      // still that of the press.
      onMessage(this, guimsg::kLeftUp, p1, p2);
      return answer;
    }
    case guimsg::kRightDown:
    case guimsg::kRightUp: return 0;
    case guimsg::kHitTest: return hitTestWithCursor(p1, p2);
    default: return GUIControl::onMessage(target, message, p1, p2);
  }
}
