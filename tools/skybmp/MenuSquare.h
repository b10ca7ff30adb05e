#pragma once
// The in-flight menus' panel and button face, "testSquare.bmp": a square
// in the palette's fixed panel colours, lit from the upper left, which the
// menus stretch over each page and button.

#include <memory>

class GFXBitmap;

namespace skybmp {

std::unique_ptr<GFXBitmap> menuSquareBitmap();

}  // namespace skybmp
