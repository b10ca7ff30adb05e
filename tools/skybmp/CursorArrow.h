#pragma once
// The flight's mouse pointer on Glide, "cursor.bmp": a white arrow with a
// dark outline, its tip at the upper-left corner, on colour 0 (not drawn).

#include <memory>

class GFXBitmap;

namespace skybmp {

std::unique_ptr<GFXBitmap> cursorArrowBitmap();

}  // namespace skybmp
