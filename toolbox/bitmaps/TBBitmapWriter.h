#pragma once
// Toolkit bitmap files for the tools and tests: version 1001, "INF:",
// optional "PAL:" and "MAP:", then "BMP:" with each frame stored or packed.

#include <cstdint>
#include <vector>

#include "toolbox/palette/TBPalette.h"

struct TBBitmapSourceFrame {
  int width = 0, height = 0;
  int32_t stride = 0;  // bytes per row of `pixels`
  const uint8_t* pixels = nullptr;
};

std::vector<uint8_t> TBBuildBitmapFile(const std::vector<TBBitmapSourceFrame>& frames,
                                       int bytesPerPixel, const TBPaletteEntry* palette,
                                       const uint8_t* map, bool allowLZ);
