#pragma once
// What the display layer needs of a renderer's device and of the surface
// everything is drawn on. The graphics devices are reached through these,
// so the set-up can be driven by a recording device as well.

#include "Core/code/Point.h"
#include "Core/code/Rect.h"
#include "platform/Window.h"
#include "services/display/DisplayTextFont.h"

#include <cstdint>
#include <string>
#include <vector>

class GFXBitmap;
class GFXSurface;
struct MenuPalette;

// Drawing clips to the clip rectangle within the surface; each drawing call
// locks the surface for itself (the lock nests).
class DisplaySurface : public DisplayTextCanvas {
 public:
  virtual ~DisplaySurface() = default;
  virtual int32_t width() const = 0;
  virtual int32_t height() const = 0;
  virtual void lock() = 0;  // nests
  virtual void unlock() = 0;
  virtual void setClipRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) = 0;  // inclusive
  virtual const MenuPalette* palette() const = 0;
  virtual void setPalette(const MenuPalette* palette) = 0;  // all 256 entries
  virtual void setFlag(uint32_t bits) = 0;
  virtual void clearFlag(uint32_t bits) = 0;
  virtual void fill(uint8_t colour) = 0;
  virtual void fillRect(const RectI& rect, uint8_t colour) = 0;  // corners inclusive
  virtual void drawBitmap(GFXBitmap* bitmap, Point2I position) = 0;
  virtual void drawBitmapStretch(GFXBitmap* bitmap, Point2I position, Point2I extent) = 0;
  // drawTextLine (of the canvas) draws the font's glyphs through the
  // surface's text entry at the pen; a font of widths only draws nothing.

  // The picture as rows of R, G, B bytes, top row first; false when it cannot be read.
  virtual bool copyToRGB24(std::vector<uint8_t>& out) = 0;
  // The graphics library's surface behind this one, for the 3-D view; null
  // when the surface is not one of the library's.
  virtual GFXSurface* gfxSurface() { return nullptr; }
};

class DisplayDevice {
 public:
  virtual ~DisplayDevice() = default;
  virtual bool setResolution(int32_t width, int32_t height) = 0;
  virtual bool open(const MenuPalette* palette) = 0;
  virtual void close() = 0;
  virtual void setFullScreen(bool on) = 0;
  virtual DisplaySurface* surface() = 0;  // null while closed or when opening failed
  virtual void flip() = 0;
  // The picture is shown moved by (x, y) of its pixels, right and down, from
  // the next flip on; (0, 0) shows it in its place.
  virtual void setPictureShift(int32_t x, int32_t y) = 0;
};

struct DisplayResolution {
  int32_t width = 0;
  int32_t height = 0;
};

// One renderer the graphics library offers.
struct DisplayDeviceRecord {
  int32_t deviceNumber = 0;
  int32_t subNumber = 0;  // handed back on creation
  std::string name;       // "Software", "Glide", "OpenGL"
  std::vector<DisplayResolution> resolutions;
};

// The graphics library's device manager as the display layer sees it.
class DisplayDeviceManager {
 public:
  virtual ~DisplayDeviceManager() = default;
  virtual const std::vector<DisplayDeviceRecord>& records() const = 0;
  // Null when the device cannot be created.
  virtual DisplayDevice* createDevice(const DisplayDeviceRecord& record, plat::WindowHandle owner,
                                      plat::WindowHandle window) = 0;
  virtual void destroyDevice(DisplayDevice* device) = 0;
  // Gives back what the manager holds once the display layer is done with it.
  virtual void release() {}
};
