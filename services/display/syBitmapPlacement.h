#pragma once
// Where a bitmap placed in the 640 x 480 frame lands on the display.

#include "Core/code/Point.h"

class DisplaySurface;
class GFXBitmap;

struct BitmapPlacement {
  Point2I position;
  Point2I extent;
  bool stretched;  // draw through the stretched-bitmap entry
};

// On the display surface of a display other than 640 x 480 the position and
// the extent (the bitmap's own size without one) are scaled, each
// truncated; otherwise the bitmap is drawn unscaled at the position.
BitmapPlacement syPlaceBitmap(Point2I position, const Point2I* extent, Point2I bitmapSize,
                              bool onDisplaySurface);

// Draws the bitmap placed as above, stretched through the surface's
// stretched-bitmap entry or unscaled through its bitmap entry (never
// mirrored); nothing for a null surface or bitmap.
void syDrawBitmapScaled(DisplaySurface* surface, GFXBitmap* bitmap, Point2I position,
                        const Point2I* extent);
void syDrawBitmap(DisplaySurface* surface, GFXBitmap* bitmap, Point2I position);
