#pragma once
// Turns an RGBA image into a game bitmap: 24 bits (blue, green, red), or 8
// bits in a palette, each colour mapped to the palette's nearest allowed
// entry, with optional detail levels made by halving the image.

#include <cstdint>
#include <string>

#include "tools/imgconv/PngImage.h"

class GFXBitmap;
class GFXPalette;

struct ConvertOptions {
  int32_t bitDepth = 8;      // 8 or 24
  int32_t detailLevels = 1;  // 1 to 9; each further level half as wide and high
  int32_t paletteId = -1;    // the palette record the bitmap is drawn with
  bool transparent = false;  // alpha below 128 becomes colour 0, drawn as transparent
};

// A new bitmap, or null with a message. An 8-bit bitmap needs the palette.
GFXBitmap* convertImage(const RgbaImage& image, const GFXPalette* palette,
                        const ConvertOptions& options, std::string& error);

// The image halved in both directions, each pixel the mean of four.
RgbaImage halveImage(const RgbaImage& image);
