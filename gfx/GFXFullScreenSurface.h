#pragma once
// The full-screen surface of the software device. The window goes to desktop
// full screen with the display mode as the presenter's canvas. All drawing
// goes into a memory buffer of the full size, or, locked in half-size mode,
// into one of half the width and height; present shows the buffer locked
// last (the half one doubled) with the palette, the screen tint and the
// display gamma applied, waiting for the retrace.

#include "gfx/GFXSurface.h"
#include "gfx/GFXSurfaceColours.h"

class GFXMemSurface;
namespace plat {
class Presenter;
}

class GFXFullScreenSurface : public GFXSurface {
 public:
  // The display: bound while video runs, with the window full-screen
  // surfaces take over. False when there is no video.
  static bool bindDisplay(plat::WindowHandle window);
  static void unbindDisplay();
  static bool displayBound();

  // Fails at once when the display is not bound.
  static bool create(GFXSurface** out, int32_t width, int32_t height);

  bool setPalette(GFXPalette* palette, int32_t first, int32_t count, uint8_t flag) override;
  void refreshPalette() override { setPalette(palette, 0, 256, 1); }
  void lockSurface(uint32_t mode) override;
  void unlockSurface() override;
  ~GFXFullScreenSurface() override;
  bool hasHalfSizeBuffer() override;
  void present() override;
  void updateRect(const RectI*) override;
  void updateAll() override { present(); }
  void copyFrom(GFXSurface*, const RectI*, const Point2I*) override {}
  void setColorParam(const float* colour, float amount) override { tint.request(colour, amount); }

  plat::Presenter* getPresenter() const { return presenter; }

 private:
  GFXFullScreenSurface();
  void applyTint();

  GFXScreenTint tint;
  plat::Presenter* presenter = nullptr;
  GFXMemSurface* fullBuffer = nullptr;  // owned
  GFXMemSurface* halfBuffer = nullptr;  // owned
  uint32_t lockMode = 0;
  GFXMemSurface* lockedBuffer = nullptr;
  int32_t fullWidth = 0, fullHeight = 0;
};
