/*
 * Draws the GUI's text labels: text in several offset passes, the same with wrapped lines, and a
 * captioned group frame. The multi-colour draw sets the font's alignment, then calls drawPass for
 * each shifted copy and last for the text in place. The block variant's drawPass hands the text to
 * the display layer's wrapping, which gives finished lines back to a small canvas that draws them
 * on the surface. Nothing is drawn without a text and a font.
 */
#include <string>
#include <string_view>

#include "gfx/GFXFont.h"
#include "gfx/GFXSurface.h"
#include "services/display/DisplayGfxFont.h"
#include "services/display/syTextLayout.h"
#include "simview/gui/GUIExtendedControls.h"

namespace {

// The wrapped lines onto a graphics surface.
class SurfaceTextCanvas : public DisplayTextCanvas {
 public:
  explicit SurfaceTextCanvas(GFXSurface* surface) : surface_(surface) {}
  void drawTextLine(int32_t x, int32_t y, const DisplayTextFont& font, const char* line,
                    size_t length) override {
    GFXFont* glyphs = font.glyphs();
    if (!glyphs || length == 0) return;
    // The line comes with a length and may not end in a zero, while drawText gets no length, so a
    // terminated copy is made.
    std::string copy(line, length);
    Point2I at(x, y);
    surface_->drawText(glyphs, &at, copy.c_str());
  }

 private:
  GFXSurface* surface_;
};

}  // namespace

void GUIMultiColorText::drawPass(GFXSurface* surface, const RectI& box) {
  guiDrawText(surface, font, textFormat, box, text);
}

void GUIMultiColorBlockText::drawPass(GFXSurface* surface, const RectI& box) {
  SurfaceTextCanvas canvas(surface);
  DisplayGfxFont layoutFont(*font);
  syDrawWrappedText(canvas, box, layoutFont, std::string_view(text));
}

void GUIMultiColorText::draw(GFXSurface* surface, const Point2I& origin) {
  if (!text || !font) return;
  RectI r = offsetRect(rect, origin);
  font->alignFlags = textFormat;
  if (thirdColor != kPassOff) drawPass(surface, offsetRect(r, {0, passOffset}));
  if (secondColor != kPassOff) drawPass(surface, offsetRect(r, {-passOffset, 0}));
  // Comes last so that it covers the shifted copies where they overlap.
  drawPass(surface, r);
}

void GUIGroupControl::draw(GFXSurface* surface, const Point2I& origin) {
  if (!text || !font) return;
  int32_t f = font->getHeight(), w = font->getStringWidth(text);
  RectI outer = offsetRect(rect, origin);
  // Half the font height puts the top line through the middle of the caption. With a height of 16
  // the line lies 8 below the outer edge and the caption box spans 0 to 16.
  RectI r = insetRect(outer, f / 2);
  constexpr uint8_t kLine = guicolour::kOutline;
  guiDrawLine(surface, r.x0, r.y0, r.x0 + 5, r.y0, kLine);
  // The top line is drawn in two pieces to leave a gap for the caption: a text 40 wide leaves it
  // open from 5 to 50 past the left edge.
  guiDrawLine(surface, r.x0 + w + 10, r.y0, r.x1, r.y0, kLine);
  guiDrawLine(surface, r.x0, r.y0, r.x0, r.y1, kLine);
  guiDrawLine(surface, r.x0, r.y1, r.x1, r.y1, kLine);
  guiDrawLine(surface, r.x1, r.y1, r.x1, r.y0, kLine);
  RectI caption(outer.x0 + f, outer.y0, outer.x0 + f + w + 4, outer.y0 + f);
  guiDrawText(surface, font, 12, caption, text);
}
