#pragma once
// A Windows bitmap file as one toolkit frame: 8-bit with its colours,
// 16-bit RGB555, or 24-bit turned into RGB555.

#include <cstddef>
#include <cstdint>

#include "toolbox/bitmaps/TBFrameData.h"
#include "toolbox/palette/TBPalette.h"

struct TBDecodedBmp {
  TBDecodedFrame frame;
  int bytesPerPixel = 0;
  bool hasColours = false;  // 8-bit images
  TBPaletteEntry colours[256] = {};
};

// The file's bytes, with or without the 14-byte file header. False for
// anything else: a compressed image, a depth other than 8, 16 or 24, a
// size that does not fit the frame's fields, or pixels past the end.
bool TBReadBmpData(const uint8_t* data, size_t size, TBDecodedBmp* bmp);
