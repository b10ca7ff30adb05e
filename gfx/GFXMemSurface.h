#pragma once
// An off-screen surface whose pixels live in a bitmap: the drawing buffer of
// the full-screen surface and the target the view renders into.

#include "gfx/GFXSurface.h"

class GFXMemSurface : public GFXSurface {
 public:
  // A surface over a bitmap it does not own (null for a bitmap without pixels).
  static GFXSurface* fromBitmap(GFXBitmap* bitmap);
  // A surface with a bitmap of its own: one spare row before row 0 and one
  // after the last; null when out of memory or for a bad size.
  static GFXSurface* create(int32_t width, int32_t height, int32_t bits);

  bool setPalette(GFXPalette* palette, int32_t first, int32_t count, uint8_t flag) override;
  void refreshPalette() override {}
  void lockSurface(uint32_t mode) override;
  void unlockSurface() override;
  ~GFXMemSurface() override;
  void present() override {}
  void updateRect(const RectI*) override {}
  void copyFrom(GFXSurface* source, const RectI* sourceRect, const Point2I* destination) override;
  virtual GFXBitmap* getBitmap() { return bitmap; }

  void setOwnsBitmap(uint8_t owns) { ownsBitmap = owns; }

  GFXBitmap* bitmap = nullptr;
  uint8_t ownsBitmap = 0;

  // The copy shared with the window surface: draws a rectangle of the source
  // as an opaque bitmap through the target's drawBitmapRegion entry, under
  // the target's clipping, with the scene-drawing flag off meanwhile.
  static void copySurface(GFXSurface* target, GFXSurface* source, const RectI* sourceRect,
                          const Point2I* destination);

 private:
  GFXMemSurface();
};
