#include "gfx/GFXFullScreenSurface.h"

#include <new>

#include "gfx/GFXBitmap.h"
#include "gfx/GFXMemSurface.h"
#include "gfx/GFXPalette.h"
#include "gfx/soft/SoftEntries.h"
#include "gfx/soft/SoftwareTable.h"
#include "platform/Presenter.h"
#include "platform/Video.h"

namespace {
bool bound = false;
plat::WindowHandle displayWindow;
}  // namespace

bool GFXFullScreenSurface::bindDisplay(plat::WindowHandle window) {
  displayWindow = window;
  bound = plat::videoStarted();
  return bound;
}

void GFXFullScreenSurface::unbindDisplay() {
  bound = false;
  displayWindow = plat::kNoWindow;
}

bool GFXFullScreenSurface::displayBound() { return bound; }

GFXFullScreenSurface::GFXFullScreenSurface() : GFXSurface(soft::softwareFunctionTable()) {}

GFXFullScreenSurface::~GFXFullScreenSurface() {
  delete presenter;  // leaves full screen
  delete fullBuffer;
  delete halfBuffer;
}

bool GFXFullScreenSurface::create(GFXSurface** out, int32_t width, int32_t height) {
  *out = nullptr;
  if (!bound || width < 2 || height < 2) return false;
  GFXFullScreenSurface* surface = new (std::nothrow) GFXFullScreenSurface;
  if (surface == nullptr) return false;
  surface->presenter = plat::Presenter::create(displayWindow, width, height, true);
  surface->fullBuffer = static_cast<GFXMemSurface*>(GFXMemSurface::create(width, height, 8));
  surface->halfBuffer =
      static_cast<GFXMemSurface*>(GFXMemSurface::create(width / 2, height / 2, 8));
  if (surface->presenter == nullptr || surface->fullBuffer == nullptr ||
      surface->halfBuffer == nullptr) {
    delete surface;
    return false;
  }
  surface->flags |= kPageFlipped;
  surface->windowAttached = 1;
  surface->width = surface->fullWidth = width;
  surface->height = surface->fullHeight = height;
  surface->bits = 8;
  surface->clipRect = RectI(0, 0, width - 1, height - 1);
  *out = surface;
  return true;
}

void GFXFullScreenSurface::lockSurface(uint32_t mode) {
  lockMode = mode;
  lockedBuffer = mode != 0 ? halfBuffer : fullBuffer;
  lockedBuffer->lock(0);
  pixels = lockedBuffer->pixels;
  stride = lockedBuffer->stride;
  width = lockedBuffer->width;
  height = lockedBuffer->height;
}

void GFXFullScreenSurface::unlockSurface() {
  if (lockedBuffer != nullptr) lockedBuffer->unlock();
  lockedBuffer = nullptr;
  pixels = nullptr;
  stride = 0;
  width = fullWidth;
  height = fullHeight;
}

bool GFXFullScreenSurface::hasHalfSizeBuffer() {
  return halfBuffer != nullptr && halfBuffer->width >= 320 && halfBuffer->height >= 240;
}

bool GFXFullScreenSurface::setPalette(GFXPalette* newPalette, int32_t, int32_t, uint8_t) {
  soft::resetPaletteTables();
  if (newPalette == nullptr) return true;
  palette = newPalette;
  plat::PresenterColour colours[256];
  displayColours(palette->records[0].colours, nullptr, gamma, colours);
  presenter->setColours(colours);
  return true;
}

void GFXFullScreenSurface::applyTint() {
  if (palette == nullptr || !tint.takeChange()) return;
  plat::PresenterColour colours[256];
  displayColours(palette->records[0].colours, &tint, gamma, colours);
  presenter->setColours(colours);
}

void GFXFullScreenSurface::present() {
  applyTint();
  GFXMemSurface* shown = lockMode != 0 ? halfBuffer : fullBuffer;
  GFXBitmap* bitmap = shown->getBitmap();
  presenter->update(bitmap->pixels, bitmap->stride, 0, 0, bitmap->width, bitmap->height, 0, 0,
                    lockMode != 0 ? 2 : 1);
  presenter->show();
}

// Only the tint: the picture itself changes at the next present.
void GFXFullScreenSurface::updateRect(const RectI*) { applyTint(); }
