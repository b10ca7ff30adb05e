#pragma once
// The menu display opened on the graphics library's software device in the
// main window (headless: the offscreen driver), with a palette whose red
// component is the colour index, so that the picture reads back as indexes.

#include "services/display/DisplayDevice.h"
#include "services/display/DisplayGfxBackend.h"
#include "services/display/DisplayState.h"
#include "services/display/MenuPalette.h"
#include "services/display/syDisplay.h"
#include "services/frame/FrameDisplay.h"
#include "services/frame/MainWindow.h"

#include "gfx/GFXBitmap.h"
#include "gfx/GFXMemSurface.h"

#include "platform/Video.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace displaytest {

// A picture of colour indexes, row after row.
struct IndexPicture {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;

  uint8_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // The smallest rectangle holding every pixel other than 0; x0 > x1 when none.
  RectI usedRect() const {
    RectI r(width, height, -1, -1);
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        if (at(x, y) == 0) continue;
        r.x0 = std::min(r.x0, x);
        r.y0 = std::min(r.y0, y);
        r.x1 = std::max(r.x1, x);
        r.y1 = std::max(r.y1, y);
      }
    }
    return r;
  }
  bool operator==(const IndexPicture&) const = default;
};

inline IndexPicture pictureOf(DisplaySurface& surface) {
  IndexPicture p;
  p.width = surface.width();
  p.height = surface.height();
  std::vector<uint8_t> rgb;
  EXPECT_TRUE(surface.copyToRGB24(rgb));
  p.pixels.resize(rgb.size() / 3);
  for (size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] = rgb[3 * i];
  return p;
}

inline IndexPicture pictureOf(GFXMemSurface& surface) {
  IndexPicture p;
  GFXBitmap* bitmap = surface.getBitmap();
  p.width = bitmap->width;
  p.height = bitmap->height;
  for (int32_t y = 0; y < p.height; ++y) {
    for (int32_t x = 0; x < p.width; ++x) p.pixels.push_back(bitmap->row(y)[x]);
  }
  return p;
}

// A cleared memory surface of the display's size to draw the expected picture on.
inline std::unique_ptr<GFXMemSurface> referenceSurface(const DisplaySurface& display) {
  std::unique_ptr<GFXMemSurface> surface(
      static_cast<GFXMemSurface*>(GFXMemSurface::create(display.width(), display.height(), 8)));
  surface->lock();
  surface->clear(0);
  return surface;  // left locked: its pixels are read directly
}

class SoftwareDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::startVideo()) << plat::videoError();
    ASSERT_EQ(plat::videoDriverName(), "offscreen");
    ASSERT_TRUE(createMainWindow());
    installGfxDisplayBackend();
    ASSERT_TRUE(syInitDisplay());
    for (int i = 0; i < 256; ++i) palette.colours[i] = {static_cast<uint8_t>(i), 0, 0};
    display()->setPalette(&palette);
    display()->fill(0);
  }
  void TearDown() override {
    syShutdownDisplay();
    resetDisplayState();
    setFrameDisplay(nullptr);
    destroyMainWindow();
    plat::stopVideo();
  }
  DisplaySurface* display() { return syGetDisplaySurface(); }

  MenuPalette palette;
};

}  // namespace displaytest
