// The blit loops against a slow per-pixel reference of the drawing rules,
// over depth pairs, every mode, every option and clip positions on both
// sides of the clip rectangle.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "toolbox/draw/TBBuffer.h"

namespace {

struct Picture {
  int16_t width, height, bytes;
  std::vector<uint8_t> pixels;
  std::vector<uint16_t> remap;
  TBBitmapFrame frame() const {
    TBBitmapFrame f;
    f.width = width;
    f.height = height;
    f.bytesPerPixel = bytes;
    f.stride = int16_t(TBStrideOf(width, bytes));
    f.pixels = pixels.data();
    f.remap = remap.empty() ? nullptr : remap.data();
    return f;
  }
  uint32_t at(int c, int r) const {
    const uint8_t* p = pixels.data() + r * TBStrideOf(width, bytes) + c * bytes;
    return bytes == 1 ? p[0] : uint32_t(p[0] | p[1] << 8);
  }
};

// Values with many zeros, so that every rule meets both cases.
uint32_t randomValue(std::mt19937& random, int bytes) {
  if (random() % 3 == 0) return 0;
  return bytes == 1 ? random() % 256 : random() % 0x8000;
}

Picture randomPicture(std::mt19937& random, int bytes, bool withRemap) {
  Picture p{int16_t(1 + random() % 9), int16_t(1 + random() % 9), int16_t(bytes), {}, {}};
  p.pixels.resize(size_t(TBStrideOf(p.width, bytes)) * p.height);
  for (int r = 0; r < p.height; ++r)
    for (int c = 0; c < p.width; ++c) {
      uint32_t v = randomValue(random, bytes);
      std::memcpy(p.pixels.data() + r * TBStrideOf(p.width, bytes) + c * bytes, &v, bytes);
    }
  // One spare word in front, so the table is not on a 512-byte boundary.
  if (withRemap) {
    p.remap.resize(257);
    for (auto& w : p.remap) w = uint16_t(randomValue(random, 2));
    p.remap.erase(p.remap.begin());
  }
  return p;
}

void fillRandom(TBBuffer& buffer, std::mt19937& random) {
  for (int y = 0; y < buffer.height(); ++y)
    for (int x = 0; x < buffer.width(); ++x) {
      uint32_t v = randomValue(random, buffer.bytesPerPixel());
      std::memcpy(buffer.pixels() + y * buffer.stride() + x * buffer.bytesPerPixel(), &v,
                  buffer.bytesPerPixel());
    }
}

uint32_t pixelOf(const std::vector<uint8_t>& image, const TBBuffer& buffer, int x, int y) {
  const uint8_t* p = image.data() + y * buffer.stride() + x * buffer.bytesPerPixel();
  return buffer.bytesPerPixel() == 1 ? p[0] : uint32_t(p[0] | p[1] << 8);
}

void setPixel(std::vector<uint8_t>& image, const TBBuffer& buffer, int x, int y, uint32_t v) {
  std::memcpy(image.data() + y * buffer.stride() + x * buffer.bytesPerPixel(), &v,
              buffer.bytesPerPixel());
}

// The drawing rules, pixel by pixel, as a user of the toolkit reads them.
uint32_t applyRule(uint32_t flags, bool eightBitSource, bool remapped, uint32_t index,
                   const uint16_t* remap, uint32_t d) {
  uint32_t s = index;
  bool translate = (flags & kTBTranslate) && eightBitSource;
  if (translate) s = TBColorTranslation[s];
  uint32_t c = remapped ? remap[s] : s;
  if (flags & kTBUnder) return (d == 0 && c != 0) ? c : d;
  if (flags & kTBExclusiveOr) return c != 0 ? (d ^ c) : d;
  if (flags & kTBTransparent) {
    bool skip = remapped && !translate ? index == 0 : c == 0;
    return skip ? d : c;
  }
  return c;
}

// The frame pixel that lands on destination (dx, dy) relative to the
// draw position, or false when none does.
bool sourceOf(const Picture& p, uint32_t options, int dx, int dy, int* c, int* r) {
  options = TBApplyHalfTurn(options);
  int w = p.width, h = p.height;
  if (options & kTBTranspose) {
    // The drawn figure is h wide and w high; see the rotation table.
    if (dx < 0 || dy < 0 || dx >= h || dy >= w) return false;
    switch (options & 3) {
      case 0: *c = dy, *r = h - 1 - dx; break;          // quarter turn clockwise
      case 1: *c = w - 1 - dy, *r = h - 1 - dx; break;  // the other diagonal
      case 2: *c = dy, *r = dx; break;                  // the main diagonal
      default: *c = w - 1 - dy, *r = dx; break;         // counter-clockwise
    }
    return true;
  }
  if (dx < 0 || dy < 0 || dx >= w || dy >= h) return false;
  *c = (options & kTBMirrorLeftRight) ? w - 1 - dx : dx;
  *r = (options & kTBMirrorTopBottom) ? h - 1 - dy : dy;
  return true;
}

struct DepthPair {
  int frameBytes, bufferBytes;
  bool stippleOdd;
};

TEST(BlitLoops, MatchThePixelRulesOverModesOptionsAndClipping) {
  std::mt19937 random(35);
  uint8_t savedTranslation[256];
  std::memcpy(savedTranslation, TBColorTranslation, 256);
  for (int i = 0; i < 256; ++i) TBColorTranslation[i] = uint8_t(i % 7 == 0 ? 0 : 255 - i);

  const DepthPair pairs[] = {{1, 1, true}, {1, 2, false}, {2, 2, true}};
  const int positions[][2] = {{-3, 0}, {0, -2}, {1, 3}, {5, 1}, {9, 8}, {-3, 6}, {12, -1}};
  int checked = 0;
  for (const DepthPair& pair : pairs) {
    TBBuffer buffer(16, 12, pair.bufferBytes * 8, true);
    buffer.SetClipRectXYWH(1, 1, 12, 9);
    for (uint32_t mode = 0; mode < 32; ++mode) {
      uint32_t flags = ((mode & 1) ? kTBTransparent : 0) | ((mode & 2) ? kTBTranslate : 0) |
                       ((mode & 4) ? kTBUnder : 0) | ((mode & 8) ? kTBStipple : 0) |
                       ((mode & 16) ? kTBExclusiveOr : 0);
      for (uint32_t options = 0; options < 16; ++options) {
        for (const auto& position : positions) {
          Picture picture = randomPicture(random, pair.frameBytes, pair.bufferBytes == 2);
          fillRandom(buffer, random);
          std::vector<uint8_t> before(buffer.pixels(),
                                      buffer.pixels() + buffer.stride() * buffer.height());
          std::vector<uint8_t> expected = before;
          bool rotated = (TBApplyHalfTurn(options) & kTBTranspose) != 0;
          bool drawable = !rotated || (pair.frameBytes == 1 && pair.bufferBytes == 1);
          for (int y = 1; y < 10 && drawable; ++y)
            for (int x = 1; x < 13; ++x) {
              int c, r;
              if (!sourceOf(picture, options, x - position[0], y - position[1], &c, &r)) continue;
              if ((flags & kTBStipple) && ((x + y) & 1) != (pair.stippleOdd ? 1 : 0)) continue;
              uint32_t d = pixelOf(before, buffer, x, y);
              setPixel(expected, buffer, x, y,
                       applyRule(flags, pair.frameBytes == 1,
                                 pair.frameBytes == 1 && pair.bufferBytes == 2, picture.at(c, r),
                                 picture.remap.data(), d));
            }
          buffer.ClearFlags(kTBMaxBufferFlags);
          buffer.SetFlags(flags);
          TBBitmapFrame frame = picture.frame();
          buffer.Draw(&frame, position[0], position[1], options);
          std::vector<uint8_t> after(buffer.pixels(),
                                     buffer.pixels() + buffer.stride() * buffer.height());
          ASSERT_EQ(after, expected)
              << "bytes " << pair.frameBytes << "->" << pair.bufferBytes << " mode " << mode
              << " options " << options << " at " << position[0] << "," << position[1] << " frame "
              << picture.width << "x" << picture.height;
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 0);
  std::memcpy(TBColorTranslation, savedTranslation, 256);
}

TEST(BlitLoops, AFrameAtMinusThreeShowsItsColumnsFromThreeOrMirroredFromWidthLessFour) {
  TBBuffer buffer(8, 1, 8, true);
  std::vector<uint8_t> columns{1, 2, 3, 4, 5, 6};
  TBBitmapFrame frame{6, 1, 1, 8, columns.data(), nullptr};
  std::vector<uint8_t> padded(8, 0);
  std::memcpy(padded.data(), columns.data(), 6);
  frame.pixels = padded.data();
  buffer.ClearFlags(kTBTransparent);
  struct Case {
    uint32_t options;
    std::vector<uint8_t> shown;
  } cases[] = {{0, {4, 5, 6}}, {1, {3, 2, 1}}};
  for (const Case& c : cases) {
    std::memset(buffer.pixels(), 0, 8);
    buffer.Draw(&frame, -3, 0, c.options);
    EXPECT_EQ(std::vector<uint8_t>(buffer.pixels(), buffer.pixels() + 3), c.shown);
    EXPECT_EQ(buffer.pixels()[3], 0);
  }
}

TEST(BlitLoops, AnEightBitFrameWithoutRemapDrawsNothingIntoSixteenBits) {
  TBBuffer buffer(4, 4, 16, true);
  std::memset(buffer.pixels(), 0, size_t(buffer.stride()) * 4);
  std::vector<uint8_t> pixels(16, 7);
  TBBitmapFrame frame{4, 4, 1, 4, pixels.data(), nullptr};
  buffer.ClearFlags(kTBTransparent);
  buffer.Draw(&frame, 0, 0, 0);
  buffer.DrawScaled(&frame, 0, 0, 4, 4, 0);
  EXPECT_EQ(std::vector<uint8_t>(buffer.pixels(), buffer.pixels() + buffer.stride() * 4),
            std::vector<uint8_t>(size_t(buffer.stride()) * 4, 0));
}

}  // namespace
