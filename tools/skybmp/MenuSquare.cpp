#include "tools/skybmp/MenuSquare.h"

#include "gfx/GFXBitmap.h"

namespace skybmp {

namespace {
// Wider and taller than any page or button, so that the stretch only
// shrinks it: the first row and column are then always drawn, one pixel
// wide whatever the size; the last ones are not, so the shade is a band
// wide enough that a button of 135 x 35 still shows a pixel of it, and a
// page some three at the side and seven below.
constexpr int32_t kWidth = 512, kHeight = 256;
constexpr int32_t kShadeRows = 8, kShadeColumns = 6;
// Colour 0 is not drawn at all (the blit's transparent colour), so the
// shade is one of the palette's dark greys.
constexpr uint8_t kFace = 248, kLight = 255, kShade = 13;
}  // namespace

std::unique_ptr<GFXBitmap> menuSquareBitmap() {
  std::unique_ptr<GFXBitmap> bitmap(GFXBitmap::create(kWidth, kHeight, 8));
  if (!bitmap) return nullptr;
  for (int32_t y = 0; y < kHeight; ++y) {
    uint8_t* row = bitmap->row(y);
    for (int32_t x = 0; x < kWidth; ++x) {
      const bool shaded = y >= kHeight - kShadeRows || x >= kWidth - kShadeColumns;
      const bool lit = x == 0 || y == 0;
      row[x] = shaded ? kShade : lit ? kLight : kFace;
    }
  }
  return bitmap;
}

}  // namespace skybmp
