#pragma once
// An outline font opened through FreeType at a pixel size, for the tools
// that rasterise fonts.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace tools {

class FreeTypeFace {
 public:
  FreeTypeFace() = default;
  ~FreeTypeFace() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
  FreeTypeFace(const FreeTypeFace&) = delete;
  FreeTypeFace& operator=(const FreeTypeFace&) = delete;

  // False with a message for an unreadable font or a size outside 4 to 64.
  bool open(const std::string& fontFile, int pixelSize, std::string& error) {
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, fontFile.c_str(), 0, &face) != 0) {
      error = "cannot read the font " + fontFile;
      return false;
    }
    if (pixelSize < 4 || pixelSize > 64 || FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0) {
      error = "the pixel size must be 4 to 64";
      return false;
    }
    ascender = int((face->size->metrics.ascender + 63) >> 6);
    descender = int((-face->size->metrics.descender + 63) >> 6);
    return true;
  }

  FT_Library library = nullptr;
  FT_Face face = nullptr;
  int ascender = 0, descender = 0;  // whole pixels above and below the baseline
};

}  // namespace tools
