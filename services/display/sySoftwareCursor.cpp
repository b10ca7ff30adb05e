#include "services/display/sySoftwareCursor.h"

#include "Core/code/ResourceManager.h"
#include "gfx/GFXBitmap.h"
#include "gfx/GFXSurface.h"
#include "platform/Cursor.h"
#include "services/display/syDisplay.h"
#include "shapes/points/PointArray.h"

namespace {

// Surface states of the cursor's square.
using gfxmode::kAlphaOpaque;
using gfxmode::kFillTextured;
using gfxmode::kFogNone;
using gfxmode::kShadeNone;
constexpr float kCursorDepth = 1.0f;

struct SoftwareCursor {
  ResourceManager* resources = nullptr;
  ResourceObject* resource = nullptr;
  bool tried = false;
  float scaleX = 1.0f, scaleY = 1.0f;
};

SoftwareCursor& cursor() {
  static SoftwareCursor state;
  return state;
}

GFXBitmap* cursorBitmap() {
  SoftwareCursor& c = cursor();
  if (!c.tried) {
    c.tried = true;
    if (c.resources) c.resource = c.resources->lock("cursor.bmp");
  }
  return c.resource ? static_cast<GFXBitmap*>(c.resource->object) : nullptr;
}

}  // namespace

void syStartSoftwareCursor(ResourceManager* resources, float scaleX, float scaleY) {
  syReleaseSoftwareCursor();
  SoftwareCursor& c = cursor();
  c.resources = resources;
  c.scaleX = scaleX;
  c.scaleY = scaleY;
}

void syReleaseSoftwareCursor() {
  SoftwareCursor& c = cursor();
  if (c.resource && c.resources) c.resources->unlock(c.resource);
  c.resource = nullptr;
  c.tried = false;
}

bool syDrawSoftwareCursorOn(GFXSurface* surface, int32_t displayMode, int32_t mouseX,
                            int32_t mouseY) {
  GFXBitmap* bitmap = cursorBitmap();
  if (displayMode != kDisplayGlide || !surface || !bitmap) return false;
  surface->setFillMode(kFillTextured);
  surface->setFogSource(kFogNone);
  surface->setAlphaSource(kAlphaOpaque);
  surface->setShadeSource(kShadeNone);
  surface->setTransparency(1);
  surface->setTexture(bitmap);

  const RectI& clip = surface->clipRect;
  QZ::PointArray points(
      surface, RectF(float(clip.x0), float(clip.y0), float(clip.x1 + 1), float(clip.y1 + 1)));
  static const float kCorners[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  points.useTextureCoords(true);
  points.setTextureCoords(kCorners, 4);
  points.useFog(false);
  points.useColors(false);
  points.reset();
  const SoftwareCursor& c = cursor();
  const float x = float(mouseX) * c.scaleX, y = float(mouseY) * c.scaleY;
  const float w = float(bitmap->width), h = float(bitmap->height);
  for (const Point3F& corner :
       {Point3F(x, y, kCursorDepth), Point3F(x + w, y, kCursorDepth),
        Point3F(x + w, y + h, kCursorDepth), Point3F(x, y + h, kCursorDepth)})
    points.addProjectedPoint(corner);
  const QZ::PointArray::VertexRef quad[4] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
  points.drawProjectedPoly(4, quad, 0);
  return true;
}

void syDrawSoftwareCursor() {
  int32_t x = 0, y = 0;
  if (!plat::cursorPosition(&x, &y)) return;
  syDrawSoftwareCursorOn(syGetGfxSurface(), syGetDisplayMode(), x, y);
}
