// The in-flight menus' panel square as the menus draw it: stretched over
// pages and buttons of every size, its lit edges stay one pixel wide, its
// shade shows at the far edges, and nothing of it is see-through.

#include <gtest/gtest.h>

#include <memory>

#include "gfx/GFXBitmap.h"
#include "gfx/GFXMemSurface.h"
#include "tools/skybmp/MenuSquare.h"

namespace {

constexpr uint8_t kNotDrawn = 99;

struct Stretched {
  std::unique_ptr<GFXMemSurface> surface;
  int w, h;
  uint8_t at(int x, int y) const { return surface->getBitmap()->row(y)[x]; }
};

Stretched stretch(GFXBitmap* square, int w, int h) {
  Stretched s{
      std::unique_ptr<GFXMemSurface>(static_cast<GFXMemSurface*>(GFXMemSurface::create(w, h, 8))),
      w, h};
  s.surface->lock();
  s.surface->clear(kNotDrawn);
  Point2I at(0, 0), extent(w, h);
  s.surface->drawBitmapStretch(square, &at, &extent);
  s.surface->unlock();
  return s;
}

TEST(MenuSquare, StretchedOverPagesAndButtonsItsEdgesStayThin) {
  std::unique_ptr<GFXBitmap> square = skybmp::menuSquareBitmap();
  ASSERT_TRUE(square);
  // The transparent colour would let the flight show through.
  for (int y = 0; y < square->height; ++y)
    for (int x = 0; x < square->width; ++x) ASSERT_NE(square->row(y)[x], 0) << x << "," << y;

  const uint8_t face = square->row(square->height / 2)[square->width / 2];
  const uint8_t light = square->row(0)[square->width / 2];
  const uint8_t shade = square->row(square->height - 1)[square->width / 2];
  ASSERT_NE(face, light);
  ASSERT_NE(face, shade);
  // A button, and the flight menu's, the observer menu's and the
  // confirmation's pages as they are fitted.
  const struct { int w, h; } sizes[] = {{135, 35}, {255, 215}, {275, 135}, {355, 125}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.w << " x " << size.h);
    const Stretched s = stretch(square.get(), size.w, size.h);
    const int midX = s.w / 2, midY = s.h / 2;
    EXPECT_EQ(s.at(midX, 0), light);
    EXPECT_EQ(s.at(0, midY), light);
    EXPECT_EQ(s.at(midX, 1), face);
    EXPECT_EQ(s.at(1, midY), face);
    EXPECT_EQ(s.at(midX, s.h - 1), shade);
    EXPECT_EQ(s.at(s.w - 1, midY), shade);
    EXPECT_EQ(s.at(midX, midY), face);
  }
}

}  // namespace
