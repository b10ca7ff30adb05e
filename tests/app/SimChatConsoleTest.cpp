// Where the in-flight chat console puts its rows, its entry line and the
// names over the other players' aircraft.

#include <gtest/gtest.h>

#include <string>

#include "app/rooms/SimChatConsole.h"

namespace {

bool same(const RectI& a, const RectI& b) {
  return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

TEST(ChatConsole, RowsStackFromTheTopAndStopAtTheScreensEdge) {
  struct Case {
    int row, length, screenWidth;
    RectI box;
  };
  // A font 10 pixels high and 6 wide.
  const Case cases[] = {{0, 20, 640, RectI(1, 1, 120, 20)},
                        {2, 20, 640, RectI(1, 21, 120, 40)},
                        {5, 80, 320, RectI(1, 51, 319, 70)}};
  for (const Case& c : cases) {
    const RectI box = chatRowRect(c.row, 10, 6, c.length, c.screenWidth);
    EXPECT_TRUE(same(box, c.box)) << "row " << c.row << ": " << box.x0 << "," << box.y0 << " "
                                  << box.x1 << "," << box.y1;
  }
  EXPECT_TRUE(same(chatEntryRect(10, 6, 30, 640, 480), RectI(1, 459, 180, 479)));
}

TEST(ChatConsole, TheEntryLineBlinksItsCursor) {
  char text[100];
  for (uint32_t frame : {0u, 9u, 20u}) {
    chatEntryText("hello", frame, text, sizeof text);
    EXPECT_EQ(std::string(text), "ALL> hello|") << frame;
  }
  for (uint32_t frame : {10u, 19u}) {
    chatEntryText("hello", frame, text, sizeof text);
    EXPECT_EQ(std::string(text), "ALL> hello") << frame;
  }
}

TEST(ChatConsole, NameLabelsSitAboveTheAircraftAndRiseWithTheScreen) {
  RectI box;
  ASSERT_TRUE(nameLabelRect(Point2I(320, 240), 4, 6, 10, 480, &box));
  EXPECT_TRUE(same(box, RectI(308, 235 - 15, 332, 245)));
  ASSERT_TRUE(nameLabelRect(Point2I(320, 240), 4, 6, 10, 960, &box));
  EXPECT_EQ(box.y0, 235 - 30);
  EXPECT_FALSE(nameLabelRect(Point2I(320, 240), 0, 6, 10, 480, &box)) << "no name, no label";
  EXPECT_FALSE(nameLabelRect(Point2I(320, 240), 4, 6, 2, 480, &box)) << "too flat to show";
}

TEST(ChatConsole, TheTextColourFollowsTheDaylight) {
  EXPECT_EQ(consoleColourFor(0.0f), 16);
  EXPECT_EQ(consoleColourFor(0.49f), 16);
  EXPECT_EQ(consoleColourFor(0.5f), 127);
  EXPECT_EQ(consoleColourFor(1.0f), 127);
}

}  // namespace
