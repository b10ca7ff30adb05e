#include "services/display/syBitmapPlacement.h"

#include "gfx/GFXBitmap.h"
#include "services/display/DisplayDevice.h"
#include "services/display/syDisplay.h"

BitmapPlacement syPlaceBitmap(Point2I position, const Point2I* extent, Point2I bitmapSize,
                              bool onDisplaySurface) {
  const Point2I size = extent ? *extent : bitmapSize;
  if (!onDisplaySurface || (syGetScreenWidth() == 640 && syGetScreenHeight() == 480)) {
    return {position, bitmapSize, false};
  }
  const float sx = syGetScreenScaleX(), sy = syGetScreenScaleY();
  return {{syFloatToInt(static_cast<float>(position.x) * sx),
           syFloatToInt(static_cast<float>(position.y) * sy)},
          {syFloatToInt(static_cast<float>(size.x) * sx),
           syFloatToInt(static_cast<float>(size.y) * sy)},
          true};
}

void syDrawBitmapScaled(DisplaySurface* surface, GFXBitmap* bitmap, Point2I position,
                        const Point2I* extent) {
  if (surface == nullptr || bitmap == nullptr) return;
  const BitmapPlacement p = syPlaceBitmap(position, extent, {bitmap->width, bitmap->height},
                                          surface == syGetDisplaySurface());
  if (p.stretched) {
    surface->drawBitmapStretch(bitmap, p.position, p.extent);
  } else {
    surface->drawBitmap(bitmap, p.position);
  }
}

void syDrawBitmap(DisplaySurface* surface, GFXBitmap* bitmap, Point2I position) {
  syDrawBitmapScaled(surface, bitmap, position, nullptr);
}
