#include "tools/imgconv/ImageConvert.h"

#include <cstdlib>
#include <cstring>

#include "gfx/GFXBitmap.h"
#include "gfx/GFXPalette.h"

RgbaImage halveImage(const RgbaImage& image) {
  RgbaImage half;
  half.width = image.width / 2;
  half.height = image.height / 2;
  half.pixels.resize(size_t(half.width) * size_t(half.height) * 4);
  for (int32_t y = 0; y < half.height; ++y) {
    for (int32_t x = 0; x < half.width; ++x) {
      for (int c = 0; c < 4; ++c) {
        const int sum = image.at(2 * x, 2 * y)[c] + image.at(2 * x + 1, 2 * y)[c] +
                        image.at(2 * x, 2 * y + 1)[c] + image.at(2 * x + 1, 2 * y + 1)[c];
        half.pixels[(size_t(y) * size_t(half.width) + size_t(x)) * 4 + size_t(c)] =
            uint8_t((sum + 2) / 4);
      }
    }
  }
  return half;
}

namespace {

// One level's pixels, `rowBytes` apart.
void mapLevel(const RgbaImage& image, const GFXPalette* palette, const ConvertOptions& options,
              uint8_t* out, int32_t rowBytes) {
  for (int32_t y = 0; y < image.height; ++y) {
    uint8_t* row = out + size_t(y) * size_t(rowBytes);
    for (int32_t x = 0; x < image.width; ++x) {
      const uint8_t* p = image.at(x, y);
      if (options.bitDepth == 24) {
        row[3 * x] = p[2];
        row[3 * x + 1] = p[1];
        row[3 * x + 2] = p[0];
      } else if (options.transparent && p[3] < 128) {
        row[x] = 0;
      } else {
        row[x] = uint8_t(palette->findClosest(p[0], p[1], p[2]));
      }
    }
  }
}

}  // namespace

GFXBitmap* convertImage(const RgbaImage& image, const GFXPalette* palette,
                        const ConvertOptions& options, std::string& error) {
  if (options.bitDepth != 8 && options.bitDepth != 24) {
    error = "the bit depth is 8 or 24";
    return nullptr;
  }
  if (options.bitDepth == 8 && palette == nullptr) {
    error = "an 8-bit bitmap needs a palette";
    return nullptr;
  }
  const int32_t levels = options.detailLevels;
  if (levels < 1 || levels > GFXBitmap::kMaxDetailLevels) {
    error = "detail levels are 1 to 9";
    return nullptr;
  }
  if (levels > 1) {
    const int32_t step = 1 << (levels - 1);
    if (options.bitDepth != 8 || image.width % step != 0 || image.height % step != 0 ||
        image.width % 4 != 0) {
      error = "detail levels need an 8-bit image whose sides divide by 2 for each level (and 4)";
      return nullptr;
    }
  }
  GFXBitmap* bitmap = GFXBitmap::create(image.width, image.height, options.bitDepth);
  if (bitmap == nullptr) {
    error = "no memory for the bitmap";
    return nullptr;
  }
  bitmap->paletteIndex = options.paletteId;
  if (options.transparent) bitmap->flags |= 1;
  mapLevel(image, palette, options, bitmap->pixels, bitmap->stride);
  if (levels > 1) {
    // The further levels follow the first in one buffer, as a file holds them.
    uint32_t total = 0;
    for (int32_t k = 0; k < levels; ++k)
      total += uint32_t(image.width >> k) * uint32_t(image.height >> k);
    GFXBitmap* mipped = GFXBitmap::create(image.width, image.height, 8);
    uint8_t* room =
        static_cast<uint8_t*>(std::calloc(size_t(total) + 2 * size_t(bitmap->stride), 1));
    if (mipped == nullptr || room == nullptr) {
      delete mipped;
      delete bitmap;
      std::free(room);
      error = "no memory for the detail levels";
      return nullptr;
    }
    std::free(mipped->allocation);
    mipped->allocation = room;
    mipped->pixels = mipped->allocation + mipped->stride;
    std::memcpy(mipped->pixels, bitmap->pixels, bitmap->imageSize);
    mipped->imageSize = total;
    mipped->detailCount = levels;
    mipped->paletteIndex = bitmap->paletteIndex;
    mipped->flags = bitmap->flags;
    delete bitmap;
    bitmap = mipped;
    RgbaImage level = image;
    uint8_t* at = bitmap->pixels;
    bitmap->levelPixels[0] = at;
    for (int32_t k = 1; k < levels; ++k) {
      at += size_t(level.width) * size_t(level.height);
      level = halveImage(level);
      bitmap->levelPixels[k] = at;
      mapLevel(level, palette, options, at, level.width);
    }
  }
  return bitmap;
}
