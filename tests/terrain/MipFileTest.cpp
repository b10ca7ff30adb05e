// MIP files: the layout of the levels and the trailer, round trips of
// textures with and without levels, the accepted old forms, and the files
// refused.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "terrain/textures/MipFile.h"
#include "terrain/textures/MipLevels.h"
#include "tests/terrain/TileFixtures.h"

namespace {

using namespace terrain;

uint32_t u32At(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24); }

// A file whose every level has its own pattern.
std::vector<uint8_t> patternedFile(int w, int h, int levels, uint8_t flag, MipDescription& d) {
  EXPECT_TRUE(mipPrepare(d, w, h, flag, levels));
  std::vector<uint8_t> file(mipFileSize(d));
  mipWrite(d, file.data(), terraintest::fixtureColourTable());
  for (int level = 0; level <= d.reducedLevels; ++level) {
    std::vector<uint8_t> texels(size_t(mipLevelWidth(d, level)) * size_t(mipLevelHeight(d, level)));
    for (size_t k = 0; k < texels.size(); ++k) texels[k] = uint8_t(k * 3 + level * 17 + 1);
    mipStoreLevel(d, level, texels.data(), file.data() + kMipPixelOffset);
  }
  return file;
}

TEST(MipFileTest, A256By384FileKeepsItsLevelsBesideTheTrailer) {
  MipDescription written;
  std::vector<uint8_t> file = patternedFile(256, 256, 4, 7, written);
  ASSERT_EQ(file.size(), 256u * 384u + 1078u);
  EXPECT_EQ(u32At(&file[22]), 384u);
  const uint8_t* pixels = file.data() + kMipPixelOffset;
  // Level 1 at columns 128 to 255 of rows 0 to 127; the trailer in column 0.
  EXPECT_EQ(mipLevelOffset(written, 1), 128u);
  EXPECT_EQ(pixels[0], 7);        // flag
  EXPECT_EQ(pixels[1 * 256], 4);  // levels to use
  EXPECT_EQ(u32At(pixels + 2 * 256), mipColourChecksum(file.data() + 54, 256));
  EXPECT_EQ(pixels[3 * 256] | pixels[3 * 256 + 1] << 8, 256);  // format marker

  MipDescription read;
  ASSERT_TRUE(mipRead(read, file.data(), file.size()));
  EXPECT_EQ(read.width, 256);
  EXPECT_EQ(read.height, 256);
  EXPECT_EQ(read.reducedLevels, 8);
  EXPECT_EQ(read.levelsToUse, 4);
  EXPECT_EQ(read.flag, 7);
  for (int level = 0; level <= 8; ++level) {
    std::vector<uint8_t> out(size_t(mipLevelWidth(read, level)) *
                             size_t(mipLevelHeight(read, level)));
    mipExtractLevel(read, level, pixels, out.data());
    for (size_t k = 0; k < out.size(); ++k)
      ASSERT_EQ(out[k], uint8_t(k * 3 + level * 17 + 1)) << "level " << level << " texel " << k;
  }
}

TEST(MipFileTest, NonSquareTexturesRoundTrip) {
  for (auto [w, h] : {std::pair{8, 256}, std::pair{128, 32}, std::pair{64, 64}}) {
    MipDescription written, read;
    std::vector<uint8_t> file = patternedFile(w, h, -1, 0, written);
    ASSERT_TRUE(mipRead(read, file.data(), file.size())) << w << " x " << h;
    EXPECT_EQ(read.height, h);
    EXPECT_EQ(read.levelsToUse, read.reducedLevels);
    const int last = read.reducedLevels;
    std::vector<uint8_t> out(size_t(mipLevelWidth(read, last)) *
                             size_t(mipLevelHeight(read, last)));
    mipExtractLevel(read, last, file.data() + kMipPixelOffset, out.data());
    for (size_t k = 0; k < out.size(); ++k) ASSERT_EQ(out[k], uint8_t(k * 3 + last * 17 + 1));
  }
}

TEST(MipFileTest, APlainBitmapGivesFiveLevelsMadeByHalving) {
  MipDescription written;
  ASSERT_TRUE(mipPrepare(written, 64, 64, 0, 0));
  std::vector<uint8_t> file(mipFileSize(written));
  ASSERT_EQ(file.size(), 64u * 64u + 1078u);
  mipWrite(written, file.data(), terraintest::fixtureColourTable());
  // 16 x 16 blocks of one colour each: every halving keeps the blocks' colours.
  std::vector<uint8_t> texels(64 * 64);
  for (int r = 0; r < 64; ++r)
    for (int c = 0; c < 64; ++c)
      texels[size_t(r) * 64 + size_t(c)] = uint8_t(1 + (r / 16) * 4 + c / 16);
  mipStoreLevel(written, 0, texels.data(), file.data() + kMipPixelOffset);

  MipLevels levels;
  ASSERT_TRUE(readMipLevels(file.data(), file.size(), kTextureLevels, levels));
  EXPECT_EQ(levels.description.levelsToUse, 0);
  ASSERT_EQ(levels.levels.size(), 5u);
  for (int level = 1; level < 5; ++level) {
    const int side = 64 >> level, block = 16 >> level;
    for (int r = 0; r < side; ++r)
      for (int c = 0; c < side; ++c)
        ASSERT_EQ(levels.levels[size_t(level)][size_t(r) * side + size_t(c)],
                  uint8_t(1 + (r / block) * 4 + c / block))
            << "level " << level;
  }
}

TEST(MipFileTest, MixedTexelsHalveToTheColourNearestTheirMean) {
  MipDescription written;
  ASSERT_TRUE(mipPrepare(written, 8, 8, 0, 0));
  std::vector<uint8_t> file(mipFileSize(written));
  mipWrite(written, file.data(), terraintest::fixtureColourTable());
  // Blue is the index in the fixture's colours, red 255 minus it: 2 x 2 of
  // 100 and 104 average to 102 exactly.
  std::vector<uint8_t> texels(64);
  for (size_t k = 0; k < 64; ++k) texels[k] = (k % 2) ? 104 : 100;
  mipStoreLevel(written, 0, texels.data(), file.data() + kMipPixelOffset);
  MipLevels levels;
  ASSERT_TRUE(readMipLevels(file.data(), file.size(), 2, levels));
  ASSERT_EQ(levels.levels.size(), 2u);
  for (uint8_t t : levels.levels[1]) EXPECT_EQ(t, 102);
}

TEST(MipFileTest, OldFormatsAndBadChecksumsUseEveryLevel) {
  MipDescription written, read;
  std::vector<uint8_t> file = patternedFile(128, 128, 2, 9, written);
  uint8_t* pixels = file.data() + kMipPixelOffset;
  const size_t markerRow = size_t(128 >> (7 - 1)) + 1;

  std::vector<uint8_t> old = file;
  old[kMipPixelOffset + markerRow * 128] = 0;
  old[kMipPixelOffset + markerRow * 128 + 1] = 0;
  ASSERT_TRUE(mipRead(read, old.data(), old.size()));
  EXPECT_EQ(read.levelsToUse, 7);
  EXPECT_EQ(read.flag, 0);

  std::vector<uint8_t> recoloured = file;
  recoloured[54 + 4 * 200] ^= 0xFF;  // a colour changed after the checksum was stored
  ASSERT_TRUE(mipRead(read, recoloured.data(), recoloured.size()));
  EXPECT_EQ(read.levelsToUse, 7);
  EXPECT_EQ(read.flag, 0);

  ASSERT_TRUE(mipRead(read, file.data(), file.size()));
  EXPECT_EQ(read.levelsToUse, 2);
  EXPECT_EQ(read.flag, 9);
  (void)pixels;
}

void put32(std::vector<uint8_t>& f, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) f[at + size_t(k)] = uint8_t(v >> (8 * k));
}

TEST(MipFileTest, MalformedFilesAreRefused) {
  MipDescription d;
  const std::vector<uint8_t> good = patternedFile(64, 64, -1, 0, d);
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
  };
  const Case cases[] = {
      {"shorter than the headers",
       [](auto& f) {
         f.resize(1000);
         put32(f, 2, 1000);
       }},
      {"not BM", [](auto& f) { f[0] = 'X'; }},
      {"a file size that is not its own", [](auto& f) { put32(f, 2, uint32_t(f.size() + 1)); }},
      {"another header size", [](auto& f) { put32(f, 14, 12); }},
      {"24 bits", [](auto& f) { f[28] = 24; }},
      {"compressed", [](auto& f) { put32(f, 30, 1); }},
      {"more than 256 colours",
       [](auto& f) {
         put32(f, 46, 300);
         put32(f, 10, 54 + 4 * 300);
       }},
      {"a pixel offset that is not the colours'", [](auto& f) { put32(f, 10, 1082); }},
      {"a width that is not a power of two", [](auto& f) { put32(f, 18, 48); }},
      {"a width above 256", [](auto& f) { put32(f, 18, 512); }},
      {"a negative height", [](auto& f) { put32(f, 22, uint32_t(-96)); }},
      {"pixels past the end",
       [](auto& f) {
         f.resize(f.size() - 64);
         put32(f, 2, uint32_t(f.size()));
       }},
      {"levels below 8 rows", [](auto& f) { put32(f, 22, 6); }},
      {"levels with fewer colours",
       [](auto& f) {
         put32(f, 46, 255);
         put32(f, 10, 54 + 4 * 255);
       }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> file = good;
    c.spoil(file);
    MipDescription out;
    EXPECT_FALSE(mipRead(out, file.data(), file.size())) << c.what;
    MipLevels levels;
    EXPECT_FALSE(readMipLevels(file.data(), file.size(), 5, levels)) << c.what;
  }
  EXPECT_FALSE(mipRead(d, nullptr, 0));
}

}  // namespace
