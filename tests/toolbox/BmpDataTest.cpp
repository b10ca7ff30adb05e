#include <gtest/gtest.h>

#include <vector>

#include "toolbox/bitmaps/TBBmpData.h"

namespace {

struct BmpSpec {
  int32_t width = 2, height = 2;
  uint16_t bits = 8;
  uint32_t compression = 0, coloursUsed = 0;
  std::vector<uint8_t> colours;  // 4 bytes each: blue, green, red, 0
  std::vector<uint8_t> rows;     // as stored, padded to 4 bytes
  size_t gap = 0;                // bytes between the colours and the pixels
  bool fileHeader = true;
};

void put(std::vector<uint8_t>& out, uint32_t v, int n) {
  for (int k = 0; k < n; ++k) out.push_back(uint8_t(v >> (8 * k)));
}

std::vector<uint8_t> bmpFile(const BmpSpec& s) {
  std::vector<uint8_t> out;
  size_t pixelsAt = (s.fileHeader ? 14 : 0) + 40 + s.colours.size() + s.gap;
  if (s.fileHeader) {
    out = {'B', 'M'};
    put(out, uint32_t(pixelsAt + s.rows.size()), 4);
    put(out, 0, 4);
    put(out, uint32_t(pixelsAt), 4);
  }
  put(out, 40, 4);
  put(out, uint32_t(s.width), 4);
  put(out, uint32_t(s.height), 4);
  put(out, 1, 2);
  put(out, s.bits, 2);
  put(out, s.compression, 4);
  put(out, 0, 4);
  put(out, 0, 4);
  put(out, 0, 4);
  put(out, s.coloursUsed, 4);
  put(out, 0, 4);
  out.insert(out.end(), s.colours.begin(), s.colours.end());
  out.insert(out.end(), s.gap, 0xCC);
  out.insert(out.end(), s.rows.begin(), s.rows.end());
  return out;
}

TEST(TBBmpData, EightBitImagesKeepTheGivenColoursAndTurnTheirRows) {
  BmpSpec s;
  s.coloursUsed = 2;
  s.colours = {10, 20, 30, 0, 40, 50, 60, 0};
  s.rows = {1, 0, 0, 0, 0, 1, 0, 0};  // the lowest row first
  s.gap = 6;
  TBDecodedBmp bmp;
  std::vector<uint8_t> file = bmpFile(s);
  ASSERT_TRUE(TBReadBmpData(file.data(), file.size(), &bmp));
  EXPECT_EQ(bmp.bytesPerPixel, 1);
  EXPECT_EQ(bmp.frame.stride, 4);
  EXPECT_EQ(bmp.frame.pixels, (std::vector<uint8_t>{0, 1, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(bmp.colours[0].red, 30);
  EXPECT_EQ(bmp.colours[1].blue, 40);
  EXPECT_EQ(bmp.colours[2].red, 0) << "only the colours given";

  s.height = -2;  // top-down
  file = bmpFile(s);
  ASSERT_TRUE(TBReadBmpData(file.data(), file.size(), &bmp));
  EXPECT_EQ(bmp.frame.pixels, (std::vector<uint8_t>{1, 0, 0, 0, 0, 1, 0, 0}));

  s.fileHeader = false;
  s.gap = 0;
  file = bmpFile(s);
  ASSERT_TRUE(TBReadBmpData(file.data(), file.size(), &bmp)) << "no file header";
}

TEST(TBBmpData, TwentyFourBitImagesBecomeRGB555) {
  BmpSpec s;
  s.width = 3;
  s.height = 1;
  s.bits = 24;
  s.rows = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0};  // blue, green, red; padded
  TBDecodedBmp bmp;
  std::vector<uint8_t> file = bmpFile(s);
  ASSERT_TRUE(TBReadBmpData(file.data(), file.size(), &bmp));
  EXPECT_EQ(bmp.bytesPerPixel, 2);
  EXPECT_EQ(bmp.frame.stride, 8);
  EXPECT_EQ(bmp.frame.pixels, (std::vector<uint8_t>{0x1F, 0, 0xE0, 0x03, 0, 0x7C, 0, 0}));
}

TEST(TBBmpData, RefusesWhatItCannotShow) {
  BmpSpec good;
  good.coloursUsed = 1;
  good.colours = {1, 2, 3, 0};
  good.rows = std::vector<uint8_t>(8, 1);
  auto with = [&](auto change) {
    BmpSpec s = good;
    change(s);
    return bmpFile(s);
  };
  const std::vector<uint8_t> files[] = {
      with([](BmpSpec& s) { s.compression = 1; }),
      with([](BmpSpec& s) { s.bits = 4; }),
      with([](BmpSpec& s) { s.bits = 32; }),
      with([](BmpSpec& s) { s.width = 0; }),
      with([](BmpSpec& s) { s.height = 0; }),
      with([](BmpSpec& s) { s.width = 40000; }),
      with([](BmpSpec& s) { s.rows.resize(7); }),     // pixels past the end
      with([](BmpSpec& s) { s.coloursUsed = 300; }),  // 256 colours needed, none there
      {'B', 'M', 1, 2},
  };
  TBDecodedBmp bmp;
  std::vector<uint8_t> file = bmpFile(good);
  ASSERT_TRUE(TBReadBmpData(file.data(), file.size(), &bmp));
  for (const auto& file : files) {
    EXPECT_FALSE(TBReadBmpData(file.data(), file.size(), &bmp)) << file.size();
  }
}

}  // namespace
