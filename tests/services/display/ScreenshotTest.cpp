#include "DisplayFakes.h"

#include "services/display/DisplayState.h"
#include "services/display/syDisplay.h"
#include "services/display/syScreenshot.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// A reader of its own: the headers field by field, rows in either order.
struct ReadBitmap {
  bool ok = false;
  int32_t width = 0, height = 0;
  std::vector<uint8_t> rgb;  // top row first
};

uint32_t le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b.at(at + static_cast<size_t>(i));
  return v;
}

ReadBitmap readBitmap(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
  ReadBitmap r;
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return r;
  if (le(b, 2, 4) != b.size()) return r;
  const uint32_t dataAt = le(b, 10, 4);
  if (le(b, 14, 4) < 40 || le(b, 26, 2) != 1 || le(b, 28, 2) != 24 || le(b, 30, 4) != 0) return r;
  r.width = static_cast<int32_t>(le(b, 18, 4));
  const int32_t rawHeight = static_cast<int32_t>(le(b, 22, 4));
  const bool bottomUp = rawHeight > 0;
  r.height = bottomUp ? rawHeight : -rawHeight;
  const size_t stride = (static_cast<size_t>(r.width) * 24 + 31) / 32 * 4;
  if (dataAt + stride * static_cast<size_t>(r.height) > b.size()) return r;
  for (int32_t y = 0; y < r.height; ++y) {
    const size_t row = static_cast<size_t>(bottomUp ? r.height - 1 - y : y);
    for (int32_t x = 0; x < r.width; ++x) {
      const size_t p = dataAt + row * stride + static_cast<size_t>(x) * 3;
      r.rgb.insert(r.rgb.end(), {b[p + 2], b[p + 1], b[p]});
    }
  }
  r.ok = true;
  return r;
}

std::vector<uint8_t> pattern(int32_t w, int32_t h) {
  std::vector<uint8_t> rgb;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      rgb.insert(rgb.end(), {static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 60),
                             static_cast<uint8_t>(x + y)});
    }
  }
  return rgb;
}

TEST(Screenshot, BitmapsReadBackRowForRowWithPaddedRows) {
  testsupport::TempFolder folder;
  for (int32_t w : {1, 2, 3, 4, 5}) {
    const std::vector<uint8_t> rgb = pattern(w, 3);
    const std::string path = folder.path() + "/shot" + std::to_string(w) + ".bmp";
    ASSERT_TRUE(syWriteBitmap24(path, w, 3, rgb));
    const ReadBitmap back = readBitmap(path);
    ASSERT_TRUE(back.ok) << w;
    EXPECT_EQ(back.width, w);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.rgb, rgb) << w;
  }
}

TEST(Screenshot, RefusesSizesAndPixelsThatDoNotMatch) {
  testsupport::TempFolder folder;
  EXPECT_FALSE(syWriteBitmap24(folder.path() + "/a.bmp", 0, 3, {}));
  EXPECT_FALSE(syWriteBitmap24(folder.path() + "/b.bmp", 2, 2, std::vector<uint8_t>(11)));
}

TEST(Screenshot, TheDisplaySurfaceIsSavedUnderItsNumber) {
  testsupport::TempFolder folder;
  testsupport::ScopedCurrentFolder here(folder.path());
  resetDisplayState();
  displaytest::Log log;
  displaytest::FakeSurface surface(log, "surface", 3, 2);
  surface.pixels = pattern(3, 2);
  displayState().displaySurface = &surface;
  EXPECT_TRUE(sySaveScreenshot(42));
  EXPECT_EQ(surface.locks, 0);
  const ReadBitmap back = readBitmap("pic00042.bmp");
  ASSERT_TRUE(back.ok);
  EXPECT_EQ(back.rgb, surface.pixels);

  // A shaken screen is saved as it is shown: moved down, its top row black.
  displayState().shownShift = {0, 1};
  EXPECT_TRUE(sySaveScreenshot(45));
  const ReadBitmap shaken = readBitmap("pic00045.bmp");
  ASSERT_TRUE(shaken.ok);
  std::vector<uint8_t> shown(9, 0);
  shown.insert(shown.end(), surface.pixels.begin(), surface.pixels.begin() + 9);
  EXPECT_EQ(shaken.rgb, shown);
  displayState().shownShift = {0, 0};

  surface.pixels.clear();  // the surface cannot be read
  EXPECT_FALSE(sySaveScreenshot(43));
  EXPECT_FALSE(std::ifstream("pic00043.bmp").good());
  displayState().displaySurface = nullptr;
  EXPECT_FALSE(sySaveScreenshot(44));
}

}  // namespace
