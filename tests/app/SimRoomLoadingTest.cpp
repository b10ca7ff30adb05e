#include <gtest/gtest.h>

#include "app/rooms/RoomSim.h"

namespace {

TEST(SimLoadingScreen, EveryProductIsTruncatedByItself) {
  const struct {
    int percent;
    int32_t width;
    RectI line, bar;
  } cases[] = {
      {50, 800, RectI(87, 561, 712, 563), RectI(87, 557, 399, 567)},  // 87.5 and 312.5
      {0, 640, RectI(70, 449, 570, 451), RectI(70, 446, 70, 454)},
      {100, 640, RectI(70, 449, 570, 451), RectI(70, 446, 570, 454)},
      {33, 1024, RectI(112, 718, 912, 721), RectI(112, 713, 376, 726)},
  };
  for (const auto& c : cases) {
    const LoadingRects r = simLoadingRects(c.percent, c.width);
    EXPECT_EQ(r.line, c.line) << c.percent << "% at " << c.width;
    EXPECT_EQ(r.bar, c.bar) << c.percent << "% at " << c.width;
  }
}

}  // namespace
