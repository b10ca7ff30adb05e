#include "gfx/GFXSurface.h"
#include "gfx/soft/SoftwareTable.h"

int32_t gfxDrawText(GFXSurface* surface, GFXFont*, const Point2I*, const char*) {
  surface->lastRect = RectI(9999, 9999, -1, -1);
  return -1;
}

int32_t gfxDrawTextAligned(GFXSurface* surface, GFXFont* font, const RectI* box, const char* text) {
  Point2I at(box->x0, box->y0);
  return gfxDrawText(surface, font, &at, text);
}
