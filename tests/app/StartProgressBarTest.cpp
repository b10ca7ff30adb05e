// The start room's progress bar on the software display's surface.

#include "tests/services/display/DisplaySoftware.h"

#include "app/rooms/StartProgressBar.h"

using namespace displaytest;

namespace {

using StartProgressBarOnTheDisplay = SoftwareDisplay;

TEST_F(StartProgressBarOnTheDisplay, TrackAndBarAreFilledWithColour235) {
  for (int percent : {0, 50, 100}) {
    display()->fill(0);
    drawStartProgressBar(percent);
    const IndexPicture drawn = pictureOf(*display());
    const int32_t barEnd = (percent + 14) * 5;
    size_t wrong = 0;
    for (int32_t y = 0; y < drawn.height; ++y) {
      for (int32_t x = 0; x < drawn.width; ++x) {
        const bool track = x >= 70 && x <= 570 && y >= 449 && y <= 451;
        const bool bar = x >= 70 && x <= barEnd && y >= 446 && y <= 454;
        wrong += drawn.at(x, y) != (track || bar ? 235 : 0);
      }
    }
    EXPECT_EQ(wrong, 0u) << percent << " %";
    EXPECT_EQ(drawn.at(70, 446), 235) << percent << " %";
    EXPECT_EQ(drawn.at(71, 446), percent == 0 ? 0 : 235)
        << percent << " %";  // a single column at 0 %
  }
}

TEST_F(StartProgressBarOnTheDisplay, NothingIsDrawnOnceTheDisplayIsShutDown) {
  syShutdownDisplay();
  drawStartProgressBar(50);  // no surface: neither a fill nor a frame
  EXPECT_EQ(syGetDisplaySurface(), nullptr);
}

}  // namespace
