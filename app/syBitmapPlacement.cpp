#include "app/syBitmapPlacement.h"

#include "app/syDisplay.h"

BitmapPlacement syPlaceBitmap(Point2I position, const Point2I* extent, Point2I bitmapSize, bool onDisplaySurface) {
  const Point2I size = extent ? *extent : bitmapSize;
  if (!onDisplaySurface || (syGetScreenWidth() == 640 && syGetScreenHeight() == 480)) {
    return {position, bitmapSize, false};
  }
  const float sx = syGetScreenScaleX(), sy = syGetScreenScaleY();
  return {{syFloatToInt(static_cast<float>(position.x) * sx), syFloatToInt(static_cast<float>(position.y) * sy)},
          {syFloatToInt(static_cast<float>(size.x) * sx), syFloatToInt(static_cast<float>(size.y) * sy)},
          true};
}
