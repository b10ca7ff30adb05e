// Scaled and rotated drawing: sampling, clipping and mirroring.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "toolbox/draw/TBBuffer.h"

namespace {

std::vector<uint8_t> imageOf(const TBBuffer& b) {
  return {b.pixels(), b.pixels() + size_t(b.stride()) * size_t(b.height())};
}

struct Frame8 {
  std::vector<uint8_t> pixels;
  TBBitmapFrame frame;
  Frame8(int w, int h, std::mt19937& random) {
    pixels.resize(size_t(TBStrideOf(w, 1)) * h);
    for (auto& p : pixels) p = uint8_t(1 + random() % 250);
    frame = {int16_t(w), int16_t(h), 1, int16_t(TBStrideOf(w, 1)), pixels.data(), nullptr};
  }
  uint8_t at(int c, int r) const { return pixels[size_t(r * frame.stride + c)]; }
};

TEST(ScaledDraw, TwiceTheWidthRepeatsColumnsAndHalfTakesEveryOtherFromZero) {
  std::mt19937 random(1);
  Frame8 f(6, 3, random);
  TBBuffer buffer(12, 3, 8, true);
  buffer.DrawScaled(&f.frame, 0, 0, 12, 3, 0);
  for (int x = 0; x < 12; ++x) EXPECT_EQ(buffer.pixels()[x], f.at(x / 2, 0)) << x;
  std::memset(buffer.pixels(), 0, size_t(buffer.stride()) * 3);
  buffer.DrawScaled(&f.frame, 0, 0, 3, 3, 0);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(buffer.pixels()[x], f.at(2 * x, 0)) << x;
  EXPECT_EQ(buffer.pixels()[3], 0);
}

// A clipped scaled draw shows exactly the part of the uncut draw inside the
// clip, for every mirror option and for shrinking and stretching.
TEST(ScaledDraw, AClippedDrawIsTheWindowOfTheUncutOne) {
  std::mt19937 random(2);
  struct Case {
    int w, h, width, height, x, y;
  } cases[] = {
      {7, 5, 17, 11, -3, -2}, {9, 9, 4, 5, -1, 3}, {5, 3, 13, 8, 6, 5}, {3, 7, 6, 3, -4, 7}};
  for (const Case& c : cases) {
    Frame8 f(c.w, c.h, random);
    for (uint32_t options = 0; options < 8; ++options) {
      TBBuffer whole(40, 40, 8, true), cut(40, 40, 8, true);
      std::memset(whole.pixels(), 0, size_t(whole.stride()) * 40);
      std::memset(cut.pixels(), 0, size_t(cut.stride()) * 40);
      whole.DrawScaled(&f.frame, 20 + c.x, 20 + c.y, c.width, c.height, options);
      cut.SetClipRectXYWH(20, 20, 8, 6);
      cut.DrawScaled(&f.frame, 20 + c.x, 20 + c.y, c.width, c.height, options);
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
          bool inside = x >= 20 && x < 28 && y >= 20 && y < 26;
          uint8_t want = inside ? whole.pixels()[y * whole.stride() + x] : 0;
          ASSERT_EQ(cut.pixels()[y * cut.stride() + x], want)
              << "case " << c.w << "x" << c.h << " options " << options << " at " << x << "," << y;
        }
    }
  }
}

TEST(ScaledDraw, MirroringGivesTheMirrorImageOfTheScaledPicture) {
  std::mt19937 random(3);
  Frame8 f(5, 4, random);
  TBBuffer plain(13, 9, 8, true), mirrored(13, 9, 8, true);
  plain.DrawScaled(&f.frame, 0, 0, 13, 9, 0);
  for (uint32_t options = 1; options < 4; ++options) {
    mirrored.DrawScaled(&f.frame, 0, 0, 13, 9, options);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 13; ++x) {
        int mx = (options & 1) ? 12 - x : x, my = (options & 2) ? 8 - y : y;
        ASSERT_EQ(mirrored.pixels()[y * 16 + x], plain.pixels()[my * 16 + mx]) << options;
      }
  }
}

// At the frame's own size the scaled loops follow the same rules as the
// unscaled ones (but the unscaled 8 -> 16 stipple, on the other squares).
TEST(ScaledDraw, AtTheFramesSizeEveryModeDrawsAsTheUnscaledLoops) {
  std::mt19937 random(4);
  const int pairs[][2] = {{1, 1}, {1, 2}, {2, 2}};
  for (const auto& pair : pairs) {
    for (uint32_t mode = 0; mode < 32; ++mode) {
      uint32_t flags = ((mode & 1) ? kTBTransparent : 0) | ((mode & 2) ? kTBTranslate : 0) |
                       ((mode & 4) ? kTBUnder : 0) | ((mode & 8) ? kTBStipple : 0) |
                       ((mode & 16) ? kTBExclusiveOr : 0);
      if (pair[0] == 2 && (flags & kTBTranslate)) continue;
      if (pair[0] == 1 && pair[1] == 2 && (flags & kTBStipple)) continue;
      for (uint32_t options = 0; options < 16; ++options) {
        bool rotated = (TBApplyHalfTurn(options) & kTBTranspose) != 0;
        if (rotated && pair[1] == 2) continue;
        std::vector<uint8_t> pixels(size_t(TBStrideOf(6, pair[0])) * 4);
        for (auto& p : pixels) p = uint8_t(random() % 3 == 0 ? 0 : random());
        std::vector<uint16_t> remap(256);
        for (auto& w : remap) w = uint16_t(random() % 3 == 0 ? 0 : random() % 0x8000);
        TBBitmapFrame frame{
            6, 4, int16_t(pair[0]), int16_t(TBStrideOf(6, pair[0])), pixels.data(), remap.data()};
        TBBuffer a(12, 12, pair[1] * 8, true), b(12, 12, pair[1] * 8, true);
        for (int i = 0; i < a.stride() * 12; ++i)
          a.pixels()[i] = b.pixels()[i] = uint8_t(random() % 2 ? 0 : random());
        a.ClearFlags(kTBMaxBufferFlags);
        b.ClearFlags(kTBMaxBufferFlags);
        a.SetFlags(flags);
        b.SetFlags(flags);
        a.Draw(&frame, 2, 3, options);
        b.DrawScaled(&frame, 2, 3, 6, 4, options);
        ASSERT_EQ(imageOf(a), imageOf(b))
            << pair[0] << "->" << pair[1] << " mode " << mode << " options " << options;
      }
    }
  }
}

TEST(ScaledDraw, SixteenBitFramesWithTranslationDrawNothingScaled) {
  std::vector<uint8_t> pixels(8, 0x55);
  TBBitmapFrame frame{2, 2, 2, 4, pixels.data(), nullptr};
  TBBuffer buffer(4, 4, 16, true);
  std::memset(buffer.pixels(), 0, 32);
  buffer.SetFlags(kTBTranslate);
  buffer.DrawScaled(&frame, 0, 0, 4, 4, 0);
  EXPECT_EQ(imageOf(buffer), std::vector<uint8_t>(32, 0));
  buffer.Draw(&frame, 0, 0, 0);
  EXPECT_EQ(buffer.pixels()[0], 0x55) << "unscaled 16-bit draws ignore translation";
}

TEST(RotatedDraw, OptionsPlaceTheCornersAsTheirFigures) {
  // A 3 x 2 frame: row 0 = 1 2 3, row 1 = 4 5 6; drawn 2 wide and 3 high.
  std::vector<uint8_t> pixels{1, 2, 3, 0, 4, 5, 6, 0};
  TBBitmapFrame frame{3, 2, 1, 4, pixels.data(), nullptr};
  struct Case {
    uint32_t options;
    uint8_t rows[3][2];
  } cases[] = {{4, {{4, 1}, {5, 2}, {6, 3}}},
               {5, {{6, 3}, {5, 2}, {4, 1}}},
               {6, {{1, 4}, {2, 5}, {3, 6}}},
               {7, {{3, 6}, {2, 5}, {1, 4}}},
               {12, {{3, 6}, {2, 5}, {1, 4}}}};
  for (const Case& c : cases) {
    TBBuffer buffer(4, 3, 8, true);
    std::memset(buffer.pixels(), 0, 12);
    buffer.Draw(&frame, 0, 0, c.options);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 2; ++x) EXPECT_EQ(buffer.pixels()[y * 4 + x], c.rows[y][x]) << c.options;
    // Scaled to its own size, the same figure.
    std::memset(buffer.pixels(), 0, 12);
    buffer.DrawScaled(&frame, 0, 0, 3, 2, c.options);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 2; ++x) EXPECT_EQ(buffer.pixels()[y * 4 + x], c.rows[y][x]) << c.options;
  }
}

TEST(RotatedDraw, ScaledRotationDoublesTheTransposedFigure) {
  std::vector<uint8_t> pixels{1, 2, 3, 0, 4, 5, 6, 0};
  TBBitmapFrame frame{3, 2, 1, 4, pixels.data(), nullptr};
  TBBuffer buffer(4, 8, 8, true);
  buffer.DrawScaled(&frame, 0, 0, 6, 4, 6);  // main diagonal: 4 wide, 6 high
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(buffer.pixels()[y * 4 + x], pixels[size_t((x / 2) * 4 + y / 2)]) << x << "," << y;
}

}  // namespace
