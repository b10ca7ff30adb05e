#include "gfx/GFXWindowSurface.h"

#include <new>

#include "gfx/GFXBitmap.h"
#include "gfx/GFXMemSurface.h"
#include "gfx/GFXPalette.h"
#include "gfx/soft/SoftEntries.h"
#include "gfx/soft/SoftwareTable.h"
#include "platform/Presenter.h"

GFXWindowSurface::GFXWindowSurface() : GFXSurface(soft::softwareFunctionTable()) {}

GFXWindowSurface::~GFXWindowSurface() {
  delete presenter;
  delete buffer;
}

bool GFXWindowSurface::create(GFXSurface** out, uint8_t attach, int32_t width, int32_t height,
                              plat::WindowHandle window, const Point2I* origin, int32_t bits) {
  *out = nullptr;
  if (bits != 8) return false;
  GFXWindowSurface* surface = new (std::nothrow) GFXWindowSurface;
  if (surface == nullptr) return false;
  if (origin != nullptr) surface->origin = *origin;
  surface->buffer = GFXBitmap::create(width, height, 8);
  if (surface->buffer == nullptr) {
    delete surface;
    return false;
  }
  surface->width = width;
  surface->height = height;
  surface->bits = 8;
  surface->windowAttached = attach;
  if (attach) {
    surface->attachWindow(window);
    if (surface->presenter == nullptr) {
      delete surface;
      return false;
    }
  }
  surface->clipRect = RectI(0, 0, width - 1, height - 1);
  *out = surface;
  return true;
}

void GFXWindowSurface::attachWindow(plat::WindowHandle newWindow) {
  delete presenter;
  presenter = nullptr;
  window = newWindow;
  if (!newWindow) return;
  // The canvas is the surface: the presenter scales it into the client area.
  presenter = plat::Presenter::create(newWindow, width, height, false);
  if (presenter != nullptr && palette != nullptr) sendColours();
}

void GFXWindowSurface::lockSurface(uint32_t) {
  pixels = buffer->pixels;
  stride = buffer->stride;
}

void GFXWindowSurface::unlockSurface() {
  pixels = nullptr;
  stride = 0;
}

void GFXWindowSurface::sendColours() {
  plat::PresenterColour colours[256];
  displayColours(palette->records[0].colours, &tint, gamma, colours);
  presenter->setColours(colours);
}

bool GFXWindowSurface::setPalette(GFXPalette* newPalette, int32_t first, int32_t count, uint8_t) {
  soft::resetPaletteTables();
  if (newPalette == nullptr) return true;
  if (first == 0 && count == 256) {
    palette = newPalette;
  } else if (palette == nullptr) {
    palette = newPalette;
  } else if (newPalette != palette) {
    if (first < 0) first = 0;
    if (count > 256 - first) count = 256 - first;
    for (int32_t i = first; i < first + count; ++i)
      palette->records[0].colours[i] = newPalette->records[0].colours[i];
  }
  if (!windowAttached || presenter == nullptr) return true;
  // The colours shown are the palette under the gamma; the tint is applied
  // again when it next changes.
  plat::PresenterColour colours[256];
  displayColours(palette->records[0].colours, nullptr, gamma, colours);
  presenter->setColours(colours);
  return true;
}

void GFXWindowSurface::updateRect(const RectI* rect) {
  if (presenter == nullptr) return;
  if (palette != nullptr && tint.takeChange()) sendColours();
  RectI r = rect != nullptr ? *rect : RectI(0, 0, width - 1, height - 1);
  RectI whole(0, 0, width - 1, height - 1);
  if (r.x0 < whole.x0) r.x0 = whole.x0;
  if (r.y0 < whole.y0) r.y0 = whole.y0;
  if (r.x1 > whole.x1) r.x1 = whole.x1;
  if (r.y1 > whole.y1) r.y1 = whole.y1;
  if (r.x0 <= r.x1 && r.y0 <= r.y1) {
    presenter->update(buffer->pixels, buffer->stride, r.x0, r.y0, r.x1 - r.x0 + 1, r.y1 - r.y0 + 1,
                      origin.x + r.x0, origin.y + r.y0);
  }
  presenter->show();
}

void GFXWindowSurface::copyFrom(GFXSurface* source, const RectI* sourceRect,
                                const Point2I* destination) {
  GFXMemSurface::copySurface(this, source, sourceRect, destination);
}
