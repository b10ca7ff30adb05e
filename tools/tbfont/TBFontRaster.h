#pragma once
// Rasterises an outline font (through FreeType) into a toolkit font: the
// characters 32 to 255 of the Windows Latin-1 code page as one-bit or 8-bit
// coverage glyphs, placed from the top of the line.

#include <string>

#include "toolbox/fonts/TBFontData.h"

struct TBFontRasterOptions {
  int pixelSize = 12;  // the em size in pixels
  bool coverage = false;
  std::string name;  // empty: the font's family name
};

// False with a message when the font cannot be read or has none of the characters.
bool rasteriseToolkitFont(const std::string& fontFile, const TBFontRasterOptions& options,
                          TBFontData& font, std::string& error);
