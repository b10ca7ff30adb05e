#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "toolbox/base/TBError.h"
#include "toolbox/bitmaps/TBBitmap.h"
#include "toolbox/bitmaps/TBBitmapWriter.h"
#include "toolbox/draw/TBBuffer.h"

namespace {

std::string asString(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

struct TwoFrames {
  std::vector<uint8_t> a{1, 2, 3, 4, 5, 6}, b;  // a: 3 x 2
  TBPaletteEntry palette[256] = {};
  uint8_t map[256];
  TwoFrames() {
    b.assign(40 * 10, 7);  // b: 40 x 10, packs well
    for (int i = 0; i < 256; ++i) {
      palette[i] = {uint8_t(i), uint8_t(255 - i), 9, 0};
      map[i] = uint8_t(i + 100);
    }
  }
  std::vector<uint8_t> file(bool lz) const {
    return TBBuildBitmapFile({{3, 2, 3, a.data()}, {40, 10, 40, b.data()}}, 1, palette, map, lz);
  }
};

TEST(TBBitmap, ReadsItsFramesPaletteAndMapAndSharesOneObjectByName) {
  testsupport::TempFolder dir;
  TwoFrames source;
  dir.write("two.tbb", asString(source.file(true)));
  const std::string name = dir.file("two.tbb");
  TBBitmap* bitmap = TBBitmap::Create(name.c_str(), 0);
  ASSERT_NE(bitmap, nullptr);
  const TBBitmapFrame* first = bitmap->GetFrame(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(bitmap->frameCount(), 2);
  EXPECT_EQ(first->width, 3);
  EXPECT_EQ(first->stride, 4);
  EXPECT_EQ(std::vector<uint8_t>(first->pixels, first->pixels + 8),
            (std::vector<uint8_t>{1, 2, 3, 0, 4, 5, 6, 0}));
  ASSERT_NE(first->remap, nullptr);
  EXPECT_EQ(first->remap[200], TBPalette::RGB555(source.palette[200]));
  ASSERT_NE(bitmap->remapTable(), nullptr);
  EXPECT_EQ(bitmap->remapTable()[1], 101);
  const TBBitmapFrame* second = bitmap->GetFrame(1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->pixels[399 - 0], 7);
  EXPECT_EQ(bitmap->GetFrame(2), nullptr);

  EXPECT_EQ(TBBitmap::Create(name.c_str(), 0), bitmap);
  EXPECT_EQ(bitmap->references(), 2);
  EXPECT_FALSE(bitmap->Release());
  // Freed frames load again.
  bitmap->FreeFrames(-1);
  ASSERT_NE(bitmap->GetFrame(1), nullptr);
  EXPECT_EQ(bitmap->GetFrame(1)->pixels[0], 7);
  EXPECT_TRUE(bitmap->Release());
}

TEST(TBBitmap, OptionsLoadOnDemandKeepTheFileAndApplyTheMap) {
  testsupport::TempFolder dir;
  TwoFrames source;
  dir.write("two.tbb", asString(source.file(false)));
  const std::string name = dir.file("two.tbb");
  for (uint32_t options : {kTBBitmapHeaderFirst | kTBBitmapHeaderNow,
                           kTBBitmapHeaderFirst | kTBBitmapKeepOpen | kTBBitmapNoOffsets,
                           kTBBitmapLoadAll | kTBBitmapApplyMap}) {
    TBBitmap* bitmap = TBBitmap::Create(name.c_str(), options);
    ASSERT_NE(bitmap, nullptr) << options;
    const TBBitmapFrame* f = bitmap->GetFrame(0);
    ASSERT_NE(f, nullptr) << options;
    uint8_t want = (options & kTBBitmapApplyMap) ? 101 : 1;
    EXPECT_EQ(f->pixels[0], want) << options;
    EXPECT_TRUE(bitmap->Release());
  }
}

TEST(TBBitmap, AWindowsBitmapLoadsAsOneFrameAndDrawsThroughItsPalette) {
  testsupport::TempFolder dir;
  // A 2 x 1 8-bit image with two colours: black and red.
  std::vector<uint8_t> bmp{'B', 'M'};
  auto put = [&](uint32_t v, int n) {
    for (int k = 0; k < n; ++k) bmp.push_back(uint8_t(v >> (8 * k)));
  };
  put(66, 4), put(0, 4), put(62, 4);
  put(40, 4), put(2, 4), put(1, 4), put(1, 2), put(8, 2), put(0, 4), put(0, 4), put(0, 4),
      put(0, 4), put(2, 4), put(0, 4);
  bmp.insert(bmp.end(), {0, 0, 0, 0, 0, 0, 0xF8, 0});  // blue, green, red, 0
  bmp.insert(bmp.end(), {1, 0, 0, 0});
  dir.write("pic.bmp", asString(bmp));
  TBBitmap* bitmap = TBBitmap::Create(dir.file("pic.bmp").c_str(), 0);
  ASSERT_NE(bitmap, nullptr);
  const TBBitmapFrame* frame = bitmap->GetFrame(0);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(bitmap->frameCount(), 1);
  EXPECT_EQ(frame->pixels[0], 1);
  TBBuffer buffer(2, 1, 16, true);
  buffer.ClearFlags(kTBTransparent);
  buffer.Draw(frame, 0, 0, 0);
  EXPECT_EQ(reinterpret_cast<uint16_t*>(buffer.pixels())[0], 0x7C00);
  EXPECT_EQ(reinterpret_cast<uint16_t*>(buffer.pixels())[1], 0);
  EXPECT_TRUE(bitmap->Release());
}

TEST(TBBitmap, BadFilesGiveNoBitmapOrNoFrames) {
  testsupport::TempFolder dir;
  TwoFrames source;
  std::vector<uint8_t> good = source.file(true);
  std::vector<uint8_t> newer = good;
  newer[8] = uint8_t(1002 & 0xFF), newer[9] = uint8_t(1002 >> 8);
  std::vector<uint8_t> cut(good.begin(), good.end() - 20);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {{"newer.tbb", newer}, {"junk.tbb", {1, 2, 3}}, {"empty.tbb", {}}};
  for (const Case& c : cases) {
    dir.write(c.name, asString(c.bytes));
    EXPECT_EQ(TBBitmap::Create(dir.file(c.name).c_str(), kTBBitmapHeaderNow), nullptr) << c.name;
    EXPECT_EQ(TBLastError, kTBErrorBadFormat) << c.name;
  }
  dir.write("cut.tbb", asString(cut));
  TBBitmap* bitmap = TBBitmap::Create(dir.file("cut.tbb").c_str(), 0);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_NE(bitmap->GetFrame(0), nullptr);
  EXPECT_EQ(bitmap->GetFrame(1), nullptr) << "the frame cut short";
  EXPECT_TRUE(bitmap->Release());
}

}  // namespace
