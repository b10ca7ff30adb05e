#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "toolbox/draw/TBBuffer.h"
#include "toolbox/draw/TBDirty.h"
#include "toolbox/draw/TBLines.h"

namespace {

std::vector<std::vector<int32_t>> rectanglesOf(const TBDirty& list) {
  std::vector<std::vector<int32_t>> out;
  for (const TBDirtyNode* n = list.first(); n != nullptr; n = n->next)
    out.push_back({n->left, n->top, n->right, n->bottom});
  return out;
}

TEST(TBDirty, MergesWhenTheBoundingBoxWastesAtMostTwentyPixels) {
  struct Case {
    TBRect a, b;
    size_t count;
  } cases[] = {
      {{0, 0, 10, 10}, {10, 0, 10, 10}, 1},  // side by side: one of area 200
      {{0, 0, 10, 10}, {50, 50, 10, 10}, 2},
      {{0, 0, 10, 1}, {0, 2, 10, 1}, 1},  // box 30, areas 20: waste 10
      {{0, 0, 5, 2}, {0, 3, 5, 2}, 1},    // waste 5
      {{0, 0, 10, 2}, {0, 4, 10, 2}, 1},  // box 60, areas 40: waste exactly 20
      {{0, 0, 1, 1}, {3, 6, 1, 1}, 2},    // box 28, areas 2: waste 26
      {{0, 0, 21, 1}, {0, 2, 21, 1}, 2},  // box 63, areas 42: waste 21
  };
  for (const Case& c : cases) {
    TBDirty list(kTBDirtyDefault);
    list.Add(c.a.x, c.a.y, c.a.width, c.a.height, nullptr);
    list.Add(c.b.x, c.b.y, c.b.width, c.b.height, nullptr);
    EXPECT_EQ(rectanglesOf(list).size(), c.count) << c.b.x << "," << c.b.y;
  }
  TBDirty list;
  list.Add(0, 0, 10, 10, nullptr);
  list.Add(10, 0, 10, 10, nullptr);
  EXPECT_EQ(rectanglesOf(list), (std::vector<std::vector<int32_t>>{{0, 0, 20, 10}}));
  EXPECT_EQ(list.totalArea(), 200);
}

TEST(TBDirty, AMergedRectangleGoesRoundTheListAgain) {
  TBDirty list;
  list.Add(0, 0, 10, 10, nullptr);
  list.Add(20, 0, 10, 10, nullptr);
  list.Add(40, 0, 10, 10, nullptr);
  ASSERT_EQ(rectanglesOf(list).size(), 3u);
  // Bridging the first two, then the third: all become one.
  list.Add(10, 0, 10, 10, nullptr);
  list.Add(30, 0, 10, 10, nullptr);
  EXPECT_EQ(rectanglesOf(list), (std::vector<std::vector<int32_t>>{{0, 0, 50, 10}}));
  EXPECT_EQ(list.totalArea(), 500);
  EXPECT_EQ(list.bounds().width, 50);
}

TEST(TBDirty, TrimsAgainstListedRectanglesAndClips) {
  TBDirty list(kTBDirtyOn | kTBDirtyTrim);
  list.Add(0, 0, 10, 10, nullptr);
  list.Add(0, 5, 10, 10, nullptr);
  EXPECT_EQ(rectanglesOf(list),
            (std::vector<std::vector<int32_t>>{{0, 10, 10, 15}, {0, 0, 10, 10}}));
  list.Add(2, 2, 3, 3, nullptr);  // inside: not trimmed away by these rules
  list.Add(0, 0, 0, 5, nullptr);
  EXPECT_EQ(rectanglesOf(list).size(), 3u) << "a width of 0 adds nothing";
  TBRect clip{0, 0, 4, 4};
  TBDirty clipped;
  clipped.Add(-5, 2, 20, 20, &clip);
  EXPECT_EQ(rectanglesOf(clipped), (std::vector<std::vector<int32_t>>{{0, 2, 4, 4}}));
  clipped.Add(10, 10, 3, 3, &clip);
  EXPECT_EQ(rectanglesOf(clipped).size(), 1u);
}

TEST(TBDirty, ThePoolGrowsByBlocksAndIsFreedOnlyWhenUnused) {
  EXPECT_EQ(TBDirty::PoolSize(), 0);
  {
    TBDirty list(kTBDirtyOn);
    list.Add(0, 0, 1, 1, nullptr);
    EXPECT_EQ(TBDirty::PoolSize(), kTBDirtyPoolGrowth);
    EXPECT_EQ(TBDirty::FreeNodes(), kTBDirtyPoolGrowth - 1);
    TBDirty::Reset();
    EXPECT_EQ(TBDirty::PoolSize(), kTBDirtyPoolGrowth) << "a node is still in use";
    for (int i = 0; i < 2000; ++i) list.Add(i * 3, 0, 1, 1, nullptr);
    EXPECT_EQ(TBDirty::PoolSize(), 2 * kTBDirtyPoolGrowth);
    list.Clear();
    EXPECT_EQ(list.totalArea(), 0);
  }
  TBDirty::Reset();
  EXPECT_EQ(TBDirty::PoolSize(), 0);
  EXPECT_EQ(TBDirty::Init(5), 5);
  EXPECT_EQ(TBDirty::Init(0), 5);
  TBDirty::Reset();
}

// Every pixel of a line's spans lies in a marked rectangle, and a long
// diagonal is marked by several small boxes.
TEST(TBDirty, MarkedLinesCoverEverySpanPixel) {
  std::mt19937 random(7);
  std::vector<TBLineSpan> spans;
  for (int i = 0; i < 300; ++i) {
    TBLine line{int32_t(random() % 200), int32_t(random() % 200), int32_t(random() % 200),
                int32_t(random() % 200)};
    TBDirty list(kTBDirtyOn);
    list.AddLine(line, nullptr);
    TBLineSpans(line, &spans);
    for (const TBLineSpan& s : spans)
      for (int x = s.first; x < s.first + s.length; ++x) {
        bool covered = false;
        for (const TBDirtyNode* n = list.first(); n != nullptr && !covered; n = n->next)
          covered = x >= n->left && x < n->right && s.row >= n->top && s.row < n->bottom;
        ASSERT_TRUE(covered) << line.x1 << "," << line.y1 << "-" << line.x2 << "," << line.y2
                             << " at " << x << "," << s.row;
      }
  }
  TBDirty diagonal(kTBDirtyOn);
  diagonal.AddLine({0, 0, 100, 100}, nullptr);
  EXPECT_GT(rectanglesOf(diagonal).size(), 2u);
  EXPECT_LT(diagonal.totalArea(), 100 * 100 / 2);
}

TEST(TBDirty, DrawingWithFlagSixteenRecordsTheClippedRectangle) {
  TBBuffer buffer(20, 20, 8, true);
  buffer.SetFlags(kTBRecordDirty | kTBFill);
  buffer.SetClipRectXYWH(0, 0, 10, 10);
  buffer.DrawRect({5, 5, 10, 10});
  ASSERT_NE(buffer.dirty(), nullptr);
  EXPECT_EQ(rectanglesOf(*buffer.dirty()), (std::vector<std::vector<int32_t>>{{5, 5, 10, 10}}));
  buffer.DrawLine({15, 15, 19, 19});  // outside the clip
  EXPECT_EQ(rectanglesOf(*buffer.dirty()).size(), 1u);
  std::vector<uint8_t> pixels(8, 3);
  TBBitmapFrame frame{2, 2, 1, 4, pixels.data(), nullptr};
  buffer.Draw(&frame, -1, 0, 0);
  EXPECT_EQ(rectanglesOf(*buffer.dirty()).front(), (std::vector<int32_t>{0, 0, 1, 2}));
}

TEST(TBDirty, FlushPresentsEachRectangleAndCanOutlineWithoutRecording) {
  TBBuffer parent(10, 10, 8, true), child(10, 10, 8, true);
  std::memset(parent.pixels(), 0, size_t(parent.stride()) * 10);
  std::memset(child.pixels(), 5, size_t(child.stride()) * 10);
  child.SetParent(&parent);
  child.SetFlags(kTBRecordDirty);
  TBDirty list(kTBDirtyOn | kTBDirtyOutline);
  list.Add(1, 1, 3, 3, nullptr);
  child.SetColor(9);
  list.Flush(&child);
  EXPECT_EQ(parent.pixels()[1 * parent.stride() + 1], 9) << "outlined";
  EXPECT_EQ(parent.pixels()[2 * parent.stride() + 2], 5);
  EXPECT_EQ(parent.pixels()[0], 0);
  EXPECT_EQ(child.dirty()->first(), nullptr) << "the outlines recorded nothing";
  EXPECT_EQ(child.dirty()->flags(), kTBDirtyDefault);
  EXPECT_EQ(list.Count(), 1) << "flushing keeps the list";
}

}  // namespace
