#pragma once
// Rasterises an outline font (through FreeType) into a game font: the
// characters of the Windows Latin-1 code page (32 to 255) as one-bit cells
// of the glyph's advance by the font's line height, packed into glyph
// sheets of at most 256 x 256 pixels (glyph positions are bytes). Ink is
// colour 255 and the rest 0, drawn as transparent; the font is recolourable.

#include <string>

class GFXFont;

struct RasterOptions {
  int pixelSize = 12;       // the em size in pixels
  bool fixedWidth = false;  // every character advances by the font's width
  int spacing = 0;          // pixels after every character
};

// False with a message when the font file cannot be read or the glyphs do
// not fit into 256 sheets.
bool rasteriseFont(const std::string& fontFile, const RasterOptions& options, GFXFont& font,
                   std::string& error);
