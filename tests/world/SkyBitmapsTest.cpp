// The sun's and the moon's bitmaps: the moon's lit part by phase, and the
// default data's files as the sky reads them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gfx/GFXBitmap.h"
#include "tests/support/TempFolder.h"
#include "tools/skybmp/SkyBitmaps.h"

namespace {

// The share of the disc's pixels that are lit.
float litShare(int phase) {
  int lit = 0, all = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const float u = (x + 0.5f) / 32.0f - 1.0f, v = 1.0f - (y + 0.5f) / 32.0f;
      if (u * u + v * v > 1.0f) continue;
      ++all;
      lit += skybmp::moonLit(phase, u, v);
    }
  }
  return float(lit) / float(all);
}

TEST(SkyBitmaps, TheMoonWaxesFromTheRightAndWanesFromTheRight) {
  const float shares[8] = {0.0f, 0.146f, 0.5f, 0.854f, 1.0f, 0.854f, 0.5f, 0.146f};
  for (int phase = 0; phase < 8; ++phase)
    EXPECT_NEAR(litShare(phase), shares[phase], 0.02f) << phase;
  EXPECT_TRUE(skybmp::moonLit(2, 0.5f, 0.0f));  // first quarter: the right half
  EXPECT_FALSE(skybmp::moonLit(2, -0.5f, 0.0f));
  EXPECT_TRUE(skybmp::moonLit(6, -0.5f, 0.0f));  // last quarter: the left half
  EXPECT_FALSE(skybmp::moonLit(6, 0.5f, 0.0f));
  EXPECT_EQ(skybmp::moonLit(8, 0.5f, 0.0f), skybmp::moonLit(0, 0.5f, 0.0f));
}

TEST(SkyBitmaps, TheDefaultDataHoldsTheSunAndEveryPhaseOfTheMoon) {
  const std::string data = testsupport::gameFolder() + "/data/";
  std::vector<std::string> names = {"Sun.bmp"};
  for (int phase = 0; phase < 8; ++phase)
    for (const char* half : {"d", "n"})
      names.push_back("Moon0" + std::to_string(phase) + half + ".bmp");
  for (const std::string& name : names) {
    std::unique_ptr<GFXBitmap> bitmap(GFXBitmap::loadFile((data + name).c_str(), 0));
    ASSERT_TRUE(bitmap) << name;
    EXPECT_EQ(bitmap->width, skybmp::kDiscSize) << name;
    EXPECT_EQ(bitmap->height, skybmp::kDiscSize) << name;
    EXPECT_EQ(bitmap->row(0)[0], 0) << name;  // transparent round the disc
    EXPECT_NE(bitmap->row(16)[16], 0) << name;
  }
}

// The flare ring and the blast ring are open in the middle; the clouds leave
// sky between them.
TEST(SkyBitmaps, RingsAreOpenAndTheCloudsBroken) {
  const std::string data = testsupport::gameFolder() + "/data/";
  for (const char* name : {"solring.bmp", "blastrng.bmp"}) {
    std::unique_ptr<GFXBitmap> ring(GFXBitmap::loadFile((data + name).c_str(), 0));
    ASSERT_TRUE(ring) << name;
    EXPECT_EQ(ring->row(16)[16], 0) << name;
    EXPECT_NE(ring->row(16)[1], 0) << name;
  }
  std::unique_ptr<GFXBitmap> clouds(GFXBitmap::loadFile((data + "scud0.bmp").c_str(), 0));
  ASSERT_TRUE(clouds);
  int open = 0;
  for (int y = 0; y < clouds->height; ++y)
    for (int x = 0; x < clouds->width; ++x) open += clouds->row(y)[x] == 0;
  EXPECT_GT(open, 0);
  EXPECT_LT(open, clouds->width * clouds->height);
  std::unique_ptr<GFXBitmap> flame(GFXBitmap::loadFile((data + "BltFlame.bmp").c_str(), 0));
  ASSERT_TRUE(flame);
  EXPECT_NE(flame->row(0)[flame->width / 2], 0);
}

}  // namespace
