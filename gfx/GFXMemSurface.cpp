#include "gfx/GFXMemSurface.h"

#include <new>

#include "gfx/GFXBitmap.h"
#include "gfx/soft/SoftEntries.h"
#include "gfx/soft/SoftwareTable.h"

GFXMemSurface::GFXMemSurface() : GFXSurface(soft::softwareFunctionTable()) {}

GFXMemSurface::~GFXMemSurface() {
  if (ownsBitmap && bitmap != nullptr) delete bitmap;
}

GFXSurface* GFXMemSurface::fromBitmap(GFXBitmap* bitmap) {
  if (bitmap == nullptr) return nullptr;
  GFXMemSurface* surface = new (std::nothrow) GFXMemSurface;
  if (surface == nullptr) return nullptr;
  surface->bitmap = bitmap;
  surface->width = bitmap->width;
  surface->height = bitmap->height;
  surface->bits = bitmap->bitDepth;
  surface->clipRect = RectI(0, 0, surface->width - 1, surface->height - 1);
  return surface;
}

GFXSurface* GFXMemSurface::create(int32_t width, int32_t height, int32_t bits) {
  GFXBitmap* bitmap = GFXBitmap::create(width, height, bits);
  if (bitmap == nullptr) return nullptr;
  GFXSurface* surface = fromBitmap(bitmap);
  if (surface == nullptr) {
    delete bitmap;
    return nullptr;
  }
  static_cast<GFXMemSurface*>(surface)->ownsBitmap = 1;
  return surface;
}

bool GFXMemSurface::setPalette(GFXPalette* newPalette, int32_t, int32_t, uint8_t) {
  palette = newPalette;
  soft::resetPaletteTables();
  return true;
}

void GFXMemSurface::lockSurface(uint32_t) {
  pixels = bitmap->pixels;
  stride = bitmap->stride;
}

void GFXMemSurface::unlockSurface() {
  pixels = nullptr;
  stride = 0;
}

void GFXMemSurface::copyFrom(GFXSurface* source, const RectI* sourceRect,
                             const Point2I* destination) {
  copySurface(this, source, sourceRect, destination);
}

void GFXMemSurface::copySurface(GFXSurface* target, GFXSurface* source, const RectI* sourceRect,
                                const Point2I* destination) {
  if (source == nullptr || sourceRect == nullptr || destination == nullptr) return;
  GFXBitmap header;  // owns neither pixels nor palette; flags 0 (opaque), palette id -1
  source->lock(0);
  source->describe(&header);
  const uint32_t savedFlags = target->flags;
  target->flags &= ~GFXSurface::kSceneDrawing;
  target->functionTable->drawBitmapRegion(target, &header, sourceRect, destination, 0);
  target->flags = savedFlags;
  source->unlock();
  header.pixels = nullptr;
}
