#pragma once
// The in-flight menus' panel and button face, "testSquare.bmp", which the
// menus stretch over each page and each button: a face in the palette's
// fixed dark grey that the white menu font reads on, lit along the upper
// and left edges, shaded along the lower and right ones.

#include <memory>

class GFXBitmap;

namespace skybmp {

std::unique_ptr<GFXBitmap> menuSquareBitmap();

}  // namespace skybmp
