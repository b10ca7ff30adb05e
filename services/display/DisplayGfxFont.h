#pragma once
// A graphics-library font as the text layout sees it: its metrics are copied
// when this is made, the character widths are asked of the font, and the
// display surface draws its glyphs.

#include "services/display/DisplayTextFont.h"

class DisplayGfxFont : public DisplayTextFont {
 public:
  explicit DisplayGfxFont(GFXFont& font);  // not owned; must outlive this

  int32_t charWidth(uint8_t c) const override;
  bool isFixedWidth() const override { return fixed_; }
  int32_t fixedWidth() const override { return fixedWidth_; }
  int32_t spacing() const override { return spacing_; }
  int32_t lineHeight() const override { return lineHeight_; }
  GFXFont* glyphs() const override { return font_; }

 private:
  GFXFont* font_;
  bool fixed_;
  int32_t fixedWidth_;
  int32_t spacing_;
  int32_t lineHeight_;
};
