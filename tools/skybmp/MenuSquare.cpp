#include "tools/skybmp/MenuSquare.h"

#include "gfx/GFXBitmap.h"

namespace skybmp {

namespace {
constexpr int32_t kSide = 32;
constexpr uint8_t kOutline = 0, kFace = 7, kLight = 255, kDark = 248;
}  // namespace

std::unique_ptr<GFXBitmap> menuSquareBitmap() {
  std::unique_ptr<GFXBitmap> bitmap(GFXBitmap::create(kSide, kSide, 8));
  if (!bitmap) return nullptr;
  for (int32_t y = 0; y < kSide; ++y) {
    uint8_t* row = bitmap->row(y);
    for (int32_t x = 0; x < kSide; ++x) {
      const bool edge = x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1;
      const bool lit = x == 1 || y == 1;
      const bool shaded = x == kSide - 2 || y == kSide - 2;
      row[x] = edge ? kOutline : lit ? kLight : shaded ? kDark : kFace;
    }
  }
  return bitmap;
}

}  // namespace skybmp
