// The Glide mouse cursor on our board over Mesa's llvmpipe: the arrow of
// "cursor.bmp" read back from the front buffer at the mouse position, and
// nothing drawn without the bitmap or off Glide.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Core/code/ResourceManager.h"
#include "gfx/GFXBitmap.h"
#include "gfx/GFXPalette.h"
#include "gfx/glide/GlideSurface.h"
#include "gfx/soft/RenderState.h"
#include "services/display/syDisplay.h"
#include "services/display/sySoftwareCursor.h"
#include "tests/support/GlideBoardWindow.h"
#include "tools/skybmp/CursorArrow.h"

namespace {

constexpr int32_t kWidth = 640, kHeight = 480;
constexpr uint8_t kBackground = 77;

class SoftwareCursor : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(glideWindow.open("SoftwareCursorTest", kWidth, kHeight));
    board = glideWindow.board();
    palette.setStandardColours();
    for (int i = 0; i < 256; ++i)
      palette.records[0].colours[i] = {uint8_t(i), uint8_t(i / 2), uint8_t(255 - i), 255};
    palette.records[0].colours[0] = {0, 0, 0, 255};
    palette.records[0].colours[kBackground] = {30, 90, 160, 255};
    soft::renderState().reset();
    board->setPaletteAll(&palette, 1);
    const RectI all(0, 0, kWidth - 1, kHeight - 1);
    board->setClipRect(&all);
  }
  void TearDown() override {
    syReleaseSoftwareCursor();
    syStartSoftwareCursor(nullptr, 1.0f, 1.0f);
    glideWindow.close();
  }

  // A cleared frame with the cursor drawn as the display mode allows.
  bool frame(int32_t mode, int32_t mouseX, int32_t mouseY) {
    board->lock();
    board->clear(kBackground);
    const bool drawn = syDrawSoftwareCursorOn(board, mode, mouseX, mouseY);
    board->unlock();
    board->present();
    shot.reset(GFXBitmap::create(kWidth, kHeight, 24));
    board->copyToRGB24(shot.get());
    return drawn;
  }
  void expectColour(int32_t x, int32_t y, uint8_t index) {
    const uint8_t* p = shot->row(y) + 3 * x;
    const GFXPaletteEntry& e = palette.records[0].colours[index];
    const std::array<int, 3> got{p[2], p[1], p[0]}, expected{e.red, e.green, e.blue};
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(got[size_t(c)], expected[size_t(c)], 12)
          << "component " << c << " at " << x << ", " << y;
  }

  testsupport::GlideBoardWindow glideWindow;
  GFXPalette palette;
  glide::Surface* board = nullptr;
  std::unique_ptr<GFXBitmap> shot;
  ResourceManager resources;
};

TEST_F(SoftwareCursor, TheArrowIsDrawnAtTheMousePositionInDisplayPixels) {
  ASSERT_TRUE(resources.addObject("cursor.bmp", skybmp::cursorArrowBitmap().release(), false));
  // The mouse at (200, 160) on a screen twice the display's size.
  syStartSoftwareCursor(&resources, 0.5f, 0.5f);
  ASSERT_TRUE(frame(kDisplayGlide, 200, 160));
  // Texel for pixel, colour 0 showing the frame; nothing around it.
  std::unique_ptr<GFXBitmap> arrow = skybmp::cursorArrowBitmap();
  const int32_t x = 100, y = 80;
  for (int32_t row = -2; row < arrow->height + 2; ++row)
    for (int32_t col = -2; col < arrow->width + 2; ++col) {
      const bool inside = row >= 0 && col >= 0 && row < arrow->height && col < arrow->width;
      const uint8_t texel = inside ? arrow->row(row)[col] : 0;
      expectColour(x + col, y + row, texel ? texel : kBackground);
    }
  expectColour(300, 300, kBackground);
}

TEST_F(SoftwareCursor, NothingIsDrawnWithoutTheBitmapOrOffGlide) {
  ASSERT_TRUE(resources.addObject("cursor.bmp", skybmp::cursorArrowBitmap().release(), false));
  syStartSoftwareCursor(&resources, 1.0f, 1.0f);
  for (int32_t mode : {kDisplayFullScreen, kDisplayWindowed, kDisplayOpenGL}) {
    SCOPED_TRACE(mode);
    EXPECT_FALSE(frame(mode, 100, 80));
    expectColour(104, 89, kBackground);
  }
  ResourceManager empty;
  syStartSoftwareCursor(&empty, 1.0f, 1.0f);
  EXPECT_FALSE(frame(kDisplayGlide, 100, 80));
  expectColour(104, 89, kBackground);
  syStartSoftwareCursor(nullptr, 1.0f, 1.0f);
  EXPECT_FALSE(frame(kDisplayGlide, 100, 80));
}

}  // namespace
