#include "services/display/DisplayGfxFont.h"

#include "gfx/GFXFont.h"

DisplayGfxFont::DisplayGfxFont(GFXFont& font)
    : font_(&font),
      fixed_((font.flags & GFXFont::FixedWidth) != 0),
      fixedWidth_(font.getWidth()),
      spacing_(font.spacing),
      lineHeight_(font.getHeight()) {}

int32_t DisplayGfxFont::charWidth(uint8_t c) const { return font_->getCharWidth(c); }
