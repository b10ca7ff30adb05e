#include "tools/skybmp/CursorArrow.h"

#include <cstring>

#include "gfx/GFXBitmap.h"

namespace skybmp {

namespace {
// '#' outline, 'o' face, '.' see-through; the picture fills the upper-left
// of a 32 x 32 square, the texture size the boards take.
constexpr const char* kArrow[] = {
    "#",           "##",           "#o#",         "#oo#",        "#ooo#",
    "#oooo#",      "#ooooo#",      "#oooooo#",    "#ooooooo#",   "#oooooooo#",
    "#ooooooooo#", "#oooooo#####", "#ooo#oo#",    "#oo# #oo#",   "#o#  #oo#",
    "##    #oo#",  "#     #oo#",   "       #oo#", "       #oo#", "        ##",
};
constexpr int32_t kSize = 32;
// Colour 0 is the see-through colour; the outline is the palette's fixed
// dark grey, the face its white.
constexpr uint8_t kClear = 0, kOutline = 13, kFace = 255;
}  // namespace

std::unique_ptr<GFXBitmap> cursorArrowBitmap() {
  std::unique_ptr<GFXBitmap> bitmap(GFXBitmap::create(kSize, kSize, 8));
  if (!bitmap) return nullptr;
  for (int32_t y = 0; y < kSize; ++y) {
    uint8_t* row = bitmap->row(y);
    std::memset(row, kClear, size_t(kSize));
    if (y >= int32_t(std::size(kArrow))) continue;
    const char* line = kArrow[y];
    for (int32_t x = 0; line[x] != 0 && x < kSize; ++x)
      row[x] = line[x] == '#' ? kOutline : line[x] == 'o' ? kFace : kClear;
  }
  return bitmap;
}

}  // namespace skybmp
