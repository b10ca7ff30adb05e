#pragma once
// The one kind of drawing target of the program. Every kind of surface (in
// memory, in a window, full screen, and the hardware renderers' surfaces)
// derives from it and points at its renderer's drawing table, through which
// all drawing goes. Pixels are valid only between lock and unlock; the lock
// nests and only the outermost pair reaches the surface kind.

#include <cstdint>

#include "Core/code/Point.h"
#include "Core/code/Rect.h"
#include "gfx/GFXFunctionTable.h"
#include "platform/Window.h"

class GFXBitmap;
class GFXPalette;

class GFXSurface {
 public:
  // Flag bits.
  static constexpr uint32_t kClip = 1;          // the 2-D entries clip to the clip rectangle
  static constexpr uint32_t kSceneDrawing = 2;  // the 3-D scene is being drawn
  static constexpr uint32_t kWriteOnlyVideo = 8;
  static constexpr uint32_t kPageFlipped = 0x40;

  virtual bool setPalette(GFXPalette* palette, int32_t first, int32_t count, uint8_t flag) = 0;
  virtual void refreshPalette() = 0;
  virtual void lockSurface(uint32_t mode) = 0;  // mode 0: the normal buffer
  virtual void unlockSurface() = 0;
  virtual ~GFXSurface() = default;
  virtual bool hasHalfSizeBuffer() { return false; }
  virtual bool query(uint32_t) { return false; }
  virtual void attachWindow(plat::WindowHandle) {}
  virtual void present() = 0;
  virtual void updateRect(const RectI*) { present(); }
  virtual void updateAll() {}
  virtual void copyFrom(GFXSurface* source, const RectI* sourceRect,
                        const Point2I* destination) = 0;
  virtual uint32_t getKind() { return 0; }
  // The 8-bit picture through the palette into a 24-bit bitmap of the same
  // size (blue, green, red); nothing on a size, depth or palette mismatch.
  virtual void copyToRGB24(GFXBitmap* destination);
  // Fills a bitmap header that views the pixels (valid while locked).
  virtual GFXBitmap* describe(GFXBitmap* out);
  // Colour tint of the displayed palette: red, green, blue 0..1, amount 0..1.
  virtual void setColorParam(const float*, float) {}

  void lock(uint32_t mode = 0);
  void unlock();
  bool isLocked() const { return lockCount != 0; }
  GFXFunctionTable* getFunctionTable() const { return functionTable; }
  GFXPalette* getPalette() const { return palette; }
  bool setPaletteAll(GFXPalette* newPalette, uint8_t flag) {
    return setPalette(newPalette, 0, 256, flag);
  }
  void setClipRect(const RectI* rect) { clipRect = *rect; }
  uint32_t setFlag(uint32_t bits) {
    flags |= bits;
    return bits;
  }
  void clearFlag(uint32_t bits) { flags &= ~bits; }
  int32_t getWidth() const { return width; }
  int32_t getHeight() const { return height; }

  // Where the 2-D entries may write: the clip rectangle (when clipping is on)
  // within the surface's own bounds. False when nothing is left. The entries
  // clip to the bounds even without the clip flag, so no drawing can leave
  // the pixel buffer whatever the caller passes.
  bool drawableRect(RectI* out) const;

  // Wrappers of the table entries.
  void clear(uint8_t colour) { functionTable->clear(this, colour); }
  void drawPoint(const Point2I* at, uint8_t colour) {
    functionTable->drawPoint(this, at, 1.0f, colour);
  }
  void drawLine(const Point2I* from, const Point2I* to, uint8_t colour) {
    functionTable->drawLine(this, from, to, colour);
  }
  void drawRect(const RectI* rect, uint8_t colour) { functionTable->drawRect(this, rect, colour); }
  void fillRect(const RectI* rect, uint8_t colour) {
    functionTable->fillRect(this, rect, 1.0f, colour);
  }
  void drawBitmap(GFXBitmap* bitmap, const Point2I* at, uint32_t mirror = 0) {
    functionTable->drawBitmap(this, bitmap, at, mirror);
  }
  void drawBitmapRegion(GFXBitmap* bitmap, const RectI* source, const Point2I* at,
                        uint32_t mirror = 0) {
    functionTable->drawBitmapRegion(this, bitmap, source, at, mirror);
  }
  void drawBitmapStretch(GFXBitmap* bitmap, const Point2I* at, const Point2I* extent,
                         uint32_t mirror = 0) {
    functionTable->drawBitmapStretch(this, bitmap, at, extent, mirror);
  }
  int32_t drawText(GFXFont* font, const Point2I* at, const char* text) {
    return functionTable->drawText(this, font, at, text);
  }
  int32_t drawTextAligned(GFXFont* font, const RectI* box, const char* text) {
    return functionTable->drawTextAligned(this, font, box, text);
  }
  void begin3D() {
    in3D = 1;
    functionTable->begin3D(this);
  }
  void end3D() {
    functionTable->end3D(this);
    in3D = 0;
  }
  void setShadeSource(uint32_t source) { functionTable->setShadeSource(this, source); }
  void setFogSource(uint32_t source) { functionTable->setFogSource(this, source); }
  void setAlphaSource(uint32_t mode) { functionTable->setAlphaSource(this, mode); }
  void setConstantAlpha(float alpha) { functionTable->setConstantAlpha(this, alpha); }
  void setTransparency(uint8_t on) { functionTable->setTransparency(this, on); }
  void setTexture(GFXBitmap* bitmap) { functionTable->setTexture(this, bitmap); }
  void setFillMode(uint32_t mode) { functionTable->setFillMode(this, mode); }

  GFXFunctionTable* functionTable = nullptr;
  uint32_t flags = kClip;
  RectI clipRect{0, 0, 1, 1};
  RectI lastRect{0, 0, 1, 1};  // destination of the last bitmap, glyph or line, after clipping
  float gamma = 1.0f;
  GFXPalette* palette = nullptr;  // not owned
  uint8_t* pixels = nullptr;      // row 0 while locked
  int32_t stride = 0;             // bytes per row while locked
  int32_t width = 0;
  int32_t height = 0;
  int32_t bits = 8;
  GFXSurface* chainNext = this;  // surfaces sharing this palette
  int32_t chainLength = 1;
  uint32_t windowAttached = 0;
  int32_t lockCount = 0;
  uint8_t in3D = 0;

 protected:
  explicit GFXSurface(GFXFunctionTable* table) : functionTable(table) {}
  GFXSurface(const GFXSurface&) = delete;
  GFXSurface& operator=(const GFXSurface&) = delete;
};

// ---------------------------------------------------------------------------

inline void GFXSurface::lock(uint32_t mode) {
  if (lockCount++ == 0) lockSurface(mode);
}

inline void GFXSurface::unlock() {
  if (lockCount == 0) return;  // an unmatched unlock changes nothing
  if (--lockCount == 0) unlockSurface();
}
