#include "simview/gui/GUIBasicControls.h"

#include "gfx/GFXBitmap.h"
#include "gfx/GFXFont.h"
#include "gfx/GFXSurface.h"

GUIFontColours::GUIFontColours(GFXFont* font, int32_t fore, int32_t back)
    : font_(font), fore_(font->foreColour), back_(font->backColour) {
  if (fore != fore_) font->setForeColor(fore);
  if (back != back_) font->setBackColor(back);
}

GUIFontColours::~GUIFontColours() {
  if (font_->foreColour != fore_) font_->setForeColor(fore_);
  if (font_->backColour != back_) font_->setBackColor(back_);
}

void GUIButton::draw(GFXSurface* surface, const Point2I& origin) {
  RectI r = offsetRect(rect, origin);
  uint32_t state = flags & guiflag::kButtonStateMask;
  bool sunken = state == (guiflag::kFocused | guiflag::kPressed);
  guiDrawPanel(surface, r, sunken ? guicolour::kDark : guicolour::kLight,
               sunken ? guicolour::kLight : guicolour::kDark);
  RectI textBox = r;
  if (state == guiflag::kFocused || sunken) {
    RectI frame = insetRect(r, 4);
    surface->drawRect(&frame, guicolour::kOutline);
    if (sunken) textBox = insetRect(r, 5);
  }
  if (text && font) guiDrawText(surface, font, textFormat, textBox, text);
}

void GUIText::draw(GFXSurface* surface, const Point2I& origin) {
  RectI r = offsetRect(rect, origin);
  if (flags & guiflag::kFramed) surface->drawRect(&r, uint8_t(foreColor));
  if (!text || !font) return;
  GUIFontColours colours(font, int32_t(foreColor), int32_t(backColor));
  guiDrawText(surface, font, textFormat, r, text);
}

void GUIBitmap::draw(GFXSurface* surface, const Point2I& origin) {
  if (!bitmap) return;
  Point2I at(rect.x0 + origin.x, rect.y0 + origin.y);
  surface->drawBitmap(bitmap, &at);
}

void GUIBitmap::setBitmap(GFXBitmap* picture) {
  bitmap = picture;
  if (picture) picture->flags |= 1;  // colour 0 shows what lies beneath
}
