#pragma once
// The windowed surface of the software device: an 8-bit buffer the renderer
// writes directly, shown in the window through the presenter on every
// update, with the palette, the screen tint and the display gamma applied.

#include <memory>

#include "gfx/GFXSurface.h"
#include "gfx/GFXSurfaceColours.h"

namespace plat {
class Presenter;
}

class GFXWindowSurface : public GFXSurface {
 public:
  // attach: show it in the window at once. origin (null: (0, 0)) is where
  // the surface's (0, 0) lands in the picture. Only 8 bits are drawn.
  static bool create(GFXSurface** out, uint8_t attach, int32_t width, int32_t height,
                     plat::WindowHandle window, const Point2I* origin, int32_t bits);

  bool setPalette(GFXPalette* palette, int32_t first, int32_t count, uint8_t flag) override;
  void refreshPalette() override { setPalette(palette, 0, 256, 1); }
  void lockSurface(uint32_t mode) override;
  void unlockSurface() override;
  ~GFXWindowSurface() override;
  void attachWindow(plat::WindowHandle window) override;
  void present() override {}
  void updateRect(const RectI* rect) override;
  void updateAll() override { updateRect(nullptr); }
  void copyFrom(GFXSurface* source, const RectI* sourceRect, const Point2I* destination) override;
  void setColorParam(const float* colour, float amount) override { tint.request(colour, amount); }

  plat::Presenter* getPresenter() const { return presenter; }
  Point2I getOrigin() const { return origin; }

 private:
  GFXWindowSurface();
  void sendColours();

  GFXBitmap* buffer = nullptr;  // owned; rows top-down
  plat::WindowHandle window;
  plat::Presenter* presenter = nullptr;
  Point2I origin{0, 0};
  GFXScreenTint tint;
};
