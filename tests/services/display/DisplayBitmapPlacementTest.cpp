#include "DisplayFakes.h"

#include "services/display/DisplayState.h"
#include "services/display/syBitmapPlacement.h"

#include "gfx/GFXBitmap.h"

#include <gtest/gtest.h>

namespace {

void setDisplay(int32_t w, int32_t h) {
  resetDisplayState();
  DisplayState& s = displayState();
  s.current = {w, h, 1};
  s.scaleX = static_cast<float>(w) * 0.0015625f;
  s.scaleY = static_cast<float>(h) * 0.0020833334f;
}

TEST(DisplayBitmapPlacement, ScalesFromThe640x480FrameOnTheDisplayOnly) {
  setDisplay(800, 600);
  BitmapPlacement p = syPlaceBitmap({320, 240}, nullptr, {64, 48}, true);
  EXPECT_TRUE(p.stretched);
  EXPECT_EQ(p.position, Point2I(400, 300));
  EXPECT_EQ(p.extent, Point2I(80, 60));

  const Point2I extent{10, 10};
  p = syPlaceBitmap({1, 1}, &extent, {64, 48}, true);
  EXPECT_EQ(p.position, Point2I(1, 1));  // 1.25 truncated
  EXPECT_EQ(p.extent, Point2I(12, 12));  // 12.5 truncated

  p = syPlaceBitmap({320, 240}, nullptr, {64, 48}, false);  // another surface
  EXPECT_FALSE(p.stretched);
  EXPECT_EQ(p.position, Point2I(320, 240));

  setDisplay(640, 480);
  p = syPlaceBitmap({320, 240}, nullptr, {64, 48}, true);
  EXPECT_FALSE(p.stretched);
  EXPECT_EQ(p.position, Point2I(320, 240));
  EXPECT_EQ(p.extent, Point2I(64, 48));
  resetDisplayState();
}

TEST(DisplayBitmapPlacement, OnlyTheDisplaySurfaceStretchesWhatIsDrawn) {
  displaytest::Log log;
  displaytest::FakeSurface display(log, "display", 800, 600), other(log, "other", 800, 600);
  setDisplay(800, 600);
  displayState().displaySurface = &display;
  std::unique_ptr<GFXBitmap> bitmap(GFXBitmap::create(64, 48, 8));
  syDrawBitmap(&display, bitmap.get(), {320, 240});
  syDrawBitmap(&other, bitmap.get(), {320, 240});
  EXPECT_EQ(log, (displaytest::Log{"display stretch at 400,300 80x60", "other bitmap at 320,240"}));
  resetDisplayState();
}

}  // namespace
