/*
 * Checks how lines are clipped, cut into one span a row and drawn, and how rectangles are outlined
 * and filled in 8-bit and 16-bit buffers. The clip and span functions are first called directly,
 * then their work is seen in a buffer's pixels after its flags, colour or clip rectangle are set.
 * Flags add up and stay in force from one draw to the next until cleared. Random cases use fixed
 * seeds, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "toolbox/draw/TBBuffer.h"
#include "toolbox/draw/TBLines.h"

namespace {

// The limits 0 and 19 are both inside: the vertical line from y = -5 to 50 comes back as 0 to 19.
// The line from (-10, 0) to (10, 18) moves 0.9 rows a column, which a binary fraction cannot hold
// exactly, yet it must meet x = 0 at y = 9, not 8.
TEST(TBClipLine, ClipsInFixedPointAndRejectsMisses) {
  struct Case {
    TBLine in;
    bool kept;
    TBLine out;
  } cases[] = {
      {{-10, 0, 10, 20}, true, {0, 10, 9, 19}},  // both ends cut
      {{-10, 0, 10, 18}, true, {0, 9, 10, 18}},
      {{2, 3, 7, 8}, true, {2, 3, 7, 8}},
      {{5, -5, 5, 50}, true, {5, 0, 5, 19}},
      {{30, 0, 40, 10}, false, {}},
      {{-5, 5, -1, 9}, false, {}},
      {{0, 25, 19, 25}, false, {}},
      {{-20, 10, 40, 10}, true, {0, 10, 19, 10}},
  };
  for (const Case& c : cases) {
    TBPoint a{c.in.x1, c.in.y1}, b{c.in.x2, c.in.y2};
    ASSERT_EQ(TBClipLine(&a, &b, 0, 0, 19, 19), c.kept) << c.in.x1 << "," << c.in.y1;
    if (!c.kept) continue;
    EXPECT_EQ((std::vector<int32_t>{a.x, a.y, b.x, b.y}),
              (std::vector<int32_t>{c.out.x1, c.out.y1, c.out.x2, c.out.y2}))
        << c.in.x1 << "," << c.in.y1;
  }
}

TEST(TBLineSpans, KnownLines) {
  std::vector<TBLineSpan> spans;
  TBLineSpans({0, 10, 9, 10}, &spans);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ((std::vector<int32_t>{spans[0].row, spans[0].first, spans[0].length}),
            (std::vector<int32_t>{10, 0, 10}));
  // Given from the bottom up, yet the spans come top row first. The vector still holds the
  // previous span, so a size of 10 also shows that old contents are replaced.
  TBLineSpans({3, 9, 3, 0}, &spans);
  ASSERT_EQ(spans.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(spans[size_t(i)].row, i);
    EXPECT_EQ(spans[size_t(i)].first, 3);
    EXPECT_EQ(spans[size_t(i)].length, 1);
  }
}

// Any line: one span a row from end to end, runs that touch, lengths within
// one of each other, and both end points drawn.
TEST(TBLineSpans, RunsTouchDifferByAtMostOneAndReachBothEnds) {
  std::mt19937 random(11);
  std::vector<TBLineSpan> spans;
  for (int i = 0; i < 2000; ++i) {
    TBLine line{int32_t(random() % 300) - 50, int32_t(random() % 300) - 50,
                int32_t(random() % 300) - 50, int32_t(random() % 300) - 50};
    TBLineSpans(line, &spans);
    int32_t top = std::min(line.y1, line.y2), bottom = std::max(line.y1, line.y2);
    ASSERT_EQ(spans.size(), size_t(bottom - top + 1));
    // Spans run downwards whichever way the line was given, so its ends are sorted by row. On a
    // level line the one span is both front and back.
    int32_t topX = line.y1 <= line.y2 ? line.x1 : line.x2;
    int32_t bottomX = line.y1 <= line.y2 ? line.x2 : line.x1;
    auto has = [](const TBLineSpan& s, int32_t x) {
      return x >= s.first && x < s.first + s.length;
    };
    EXPECT_TRUE(has(spans.front(), topX));
    EXPECT_TRUE(has(spans.back(), bottomX));
    // True with at least as many columns as rows. Ten columns over three rows, for example, must
    // split into runs of 3, 3 and 4 in some order.
    bool shallow = std::abs(line.x2 - line.x1) + 1 >= bottom - top + 1;
    int32_t minRun = 1 << 30, maxRun = 0, total = 0;
    for (size_t k = 0; k < spans.size(); ++k) {
      EXPECT_EQ(spans[k].row, top + int32_t(k));
      ASSERT_GE(spans[k].length, 1);
      minRun = std::min(minRun, spans[k].length);
      maxRun = std::max(maxRun, spans[k].length);
      total += spans[k].length;
      if (k == 0) continue;
      const TBLineSpan &a = spans[k - 1], &b = spans[k];
      // Neighbours may overlap or meet end to end: after a run over columns 0 to 3 the next may
      // start at 4, but 5 would leave a gap.
      bool touch = b.first <= a.first + a.length && a.first <= b.first + b.length;
      ASSERT_TRUE(touch) << "row " << b.row;
      // On a steep line two rows can share a column, so only shallow lines must meet without
      // overlap.
      if (shallow) {
        EXPECT_TRUE(b.first == a.first + a.length || a.first == b.first + b.length);
      }
    }
    if (shallow) {
      EXPECT_LE(maxRun - minRun, 1);
      EXPECT_EQ(total, std::abs(line.x2 - line.x1) + 1) << "each column once";
    }
  }
}

TEST(TBBuffer, LinesAreClippedAndIgnoreTheModes) {
  TBBuffer buffer(20, 20, 16, true);
  std::memset(buffer.pixels(), 0, size_t(buffer.stride()) * 20);
  // Both end pixels checked below have an even x + y, where a stippled fill leaves 0, so finding
  // the colour there shows that the stipple was ignored.
  buffer.SetFlags(kTBExclusiveOr | kTBStipple);
  buffer.SetColor(kTBRGBColour | 0x1F);
  buffer.SetClipRectXYWH(0, 0, 10, 20);
  buffer.DrawLine({-10, 0, 10, 20});
  auto at = [&](int x, int y) { return reinterpret_cast<uint16_t*>(buffer.pixels())[y * 20 + x]; };
  EXPECT_EQ(at(0, 10), 0x1F);
  EXPECT_EQ(at(9, 19), 0x1F);
  EXPECT_EQ(at(0, 9), 0);
  // A one-pixel line over a pixel that already holds 0x1F: exclusive-or would turn it back to 0.
  buffer.DrawLine({0, 10, 0, 10});
  EXPECT_EQ(at(0, 10), 0x1F) << "set, not exclusive-or";
}

TEST(TBBuffer, ALineInABufferTallerThanTheOldScratchDrawsEveryRow) {
  TBBuffer buffer(2, 3000, 8, true);
  std::memset(buffer.pixels(), 0, size_t(buffer.stride()) * 3000);
  buffer.SetColor(6);
  buffer.DrawLine({1, 0, 1, 2999});
  for (int y = 0; y < 3000; ++y) ASSERT_EQ(buffer.pixels()[y * 4 + 1], 6) << y;
}

TEST(TBBuffer, RectangleOutlinesAndFills) {
  TBBuffer buffer(12, 12, 8, true);
  auto image = [&] { return std::vector<uint8_t>(buffer.pixels(), buffer.pixels() + 144); };
  std::memset(buffer.pixels(), 0, 144);
  buffer.SetColor(3);
  buffer.DrawRect({5, 5, 1, 1});
  std::vector<uint8_t> one(144, 0);
  one[5 * 12 + 5] = 3;
  EXPECT_EQ(image(), one);

  buffer.DrawRect({1, 1, 4, 3});
  int outline = 0;
  // The 4 by 3 outline has 2 * 4 + 2 * 1 = 10 pixels; the other one is the single pixel at (5, 5),
  // which lies outside it.
  for (uint8_t p : image()) outline += p == 3;
  EXPECT_EQ(outline, 1 + 10);

  std::mt19937 random(5);
  std::vector<uint8_t> noise(144);
  // About half the pixels are 0, which the kTBUnder draw further down needs, as it fills only
  // those.
  for (auto& p : noise) p = uint8_t(random() % 2 ? 0 : 1 + random() % 200);
  std::memcpy(buffer.pixels(), noise.data(), 144);
  buffer.SetFlags(kTBFill | kTBExclusiveOr);
  buffer.SetColor(0x5A);
  buffer.DrawRect({-2, 3, 9, 20});
  // Without this check a draw that did nothing would pass the restore test below.
  EXPECT_NE(image(), noise);
  buffer.DrawRect({-2, 3, 9, 20});
  EXPECT_EQ(image(), noise) << "exclusive-or twice restores";

  buffer.ClearFlags(kTBExclusiveOr);
  buffer.SetFlags(kTBUnder);
  buffer.DrawRect({0, 0, 12, 12});
  for (size_t i = 0; i < 144; ++i) EXPECT_EQ(image()[i], noise[i] != 0 ? noise[i] : 0x5A);

  std::memset(buffer.pixels(), 0, 144);
  buffer.ClearFlags(kTBUnder);
  buffer.SetFlags(kTBStipple);
  buffer.DrawRect({0, 0, 4, 4});
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(image()[size_t(y * 12 + x)], (x + y) % 2 ? 0x5A : 0);
}

TEST(TBBuffer, EightBitFillsTranslateTheColourAndSixteenBitFillsDoNot) {
  // The table is global, so the entry is put back at the end. The checks are EXPECT, which do not
  // return early and skip that.
  uint8_t saved = TBColorTranslation[7];
  TBColorTranslation[7] = 99;
  TBBuffer small(4, 4, 8, true), deep(4, 4, 16, true);
  for (TBBuffer* b : {&small, &deep}) {
    b->SetFlags(kTBFill | kTBTranslate);
    b->SetColor(b == &deep ? kTBRGBColour | 7 : 7);
    b->DrawRect({0, 0, 4, 4});
  }
  EXPECT_EQ(small.pixels()[5], 99);
  EXPECT_EQ(reinterpret_cast<uint16_t*>(deep.pixels())[5], 7);
  TBColorTranslation[7] = saved;
}

}  // namespace

// Lines from far outside a clip rectangle, whose clipped ends are rounded,
// touch no pixel outside it (the buffer's border is the guard).
TEST(TBBuffer, ClippedLinesNeverDrawOutsideTheClip) {
  constexpr int kSize = 24;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> far(-32000, 32000), near(0, kSize - 1);
  {
    // A long, shallow line whose rounded clipped end fell one pixel right of the clip.
    TBBuffer wide(64, 48, 8, true);
    std::memset(wide.pixels(), 0, size_t(wide.stride()) * 48);
    wide.SetColor(9);
    wide.SetClipRectXYWH(0, 0, 48, 32);
    // Falls only 34 rows over 40805 columns: from x = 0 to 47 it stays near y = 30.5, inside the
    // clip, and so reaches the right edge.
    wide.DrawLine({16167, 44, -24638, 10});
    for (int py = 0; py < 48; ++py)
      for (int px = 48; px < 64; ++px) ASSERT_EQ(wide.pixels()[py * wide.stride() + px], 0) << px;
  }
  TBBuffer buffer(kSize, kSize, 8, true);
  buffer.SetColor(9);
  for (int trial = 0; trial < 20000; ++trial) {
    std::memset(buffer.pixels(), 0, size_t(buffer.stride()) * kSize);
    // Clips start at 1 to 8 and measure 1 to 12, so their last column or row is 19 at most; 0 and
    // 20 to 23 are left as guard.
    const int x = near(random) % 8 + 1, y = near(random) % 8 + 1;
    const int w = near(random) % 12 + 1, h = near(random) % 12 + 1;
    buffer.SetClipRectXYWH(x, y, w, h);
    const TBLine line{far(random), far(random), far(random), far(random)};
    buffer.DrawLine(line);
    for (int py = 0; py < kSize; ++py) {
      for (int px = 0; px < kSize; ++px) {
        const bool inside = px >= x && px < x + w && py >= y && py < y + h;
        if (inside) continue;
        ASSERT_EQ(buffer.pixels()[py * buffer.stride() + px], 0)
            << "line " << line.x1 << "," << line.y1 << " " << line.x2 << "," << line.y2 << " clip "
            << x << "," << y << " " << w << "x" << h << " pixel " << px << "," << py;
      }
    }
  }
}
