// Graphics files found by name through the game's file lookup: the palette
// holder, the timed cache's bitmap loaders and the textures loaded by name.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Core/code/ResourceCache.h"
#include "Core/code/ResourceStream.h"
#include "gfx/GFXBitmap.h"
#include "gfx/GFXBitmapArray.h"
#include "gfx/GFXPalette.h"
#include "gfx/GFXTexture.h"
#include "platform/Settings.h"
#include "tests/support/TempFolder.h"

namespace {

// A game folder of its own with a fresh lookup state.
struct GameFolder {
  GameFolder() : here(game.path()) {
    plat::setSettingsFile(settings.file("settings.ini"));
    ResourceStream::resetLookup();
  }
  ~GameFolder() {
    ResourceCache::flush();
    ResourceStream::resetLookup();
    plat::setSettingsFile("");
  }
  testsupport::TempFolder game;
  testsupport::TempFolder settings;
  testsupport::ScopedCurrentFolder here;
};

}  // namespace

TEST(GFXPaletteHolder, LoadsByNameAndHoldsNullForAMissingOrBadFile) {
  GameFolder folder;
  GFXPalette palette;
  palette.records[0].colours[40] = {1, 2, 3, 0};
  folder.game.write("Data/broken.ppl", std::string("RIFF\x04\0\0\0WAVE", 12));
  ASSERT_TRUE(palette.writeFile(folder.game.file("Data/skypal02.ppl").c_str(), 0));
  GFXPaletteHolder holder;
  holder.load("skypal02.ppl");
  ASSERT_NE(holder.get(), nullptr);
  EXPECT_EQ(holder.get()->records[0].colours[40].blue, 3);
  holder.load("broken.ppl");
  EXPECT_EQ(holder.get(), nullptr);
  holder.load("skypal02.ppl");
  holder.load("nowhere.ppl");
  EXPECT_EQ(holder.get(), nullptr);
  holder.load(nullptr);
  EXPECT_EQ(holder.get(), nullptr);
}

TEST(GFXResourceCache, BitmapsAndBitmapArraysAreReadWithoutTheirPalettes) {
  GameFolder folder;
  folder.game.write("Data/.keep", "");
  std::unique_ptr<GFXBitmap> bitmap(GFXBitmap::create(3, 2, 8));
  bitmap->palette = new GFXPalette;
  bitmap->pixels[1] = 77;
  ASSERT_TRUE(writeBitmapToFile(bitmap.get(), folder.game.file("Data/icon.pbm").c_str(),
                                GFXBitmap::kWritePalette));
  GFXBitmapArray array;
  ASSERT_TRUE(array.setCount(1, 0, false));
  array.bitmaps[0] = GFXBitmap::create(2, 2, 8);
  ASSERT_TRUE(array.writeFile(folder.game.file("Data/icons.pba").c_str(), 0));

  auto* cached = static_cast<GFXBitmap*>(ResourceCache::acquire(ResourceCache::Bitmap, "icon.pbm"));
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->pixels[1], 77);
  EXPECT_EQ(cached->palette, nullptr);
  auto* cachedArray =
      static_cast<GFXBitmapArray*>(ResourceCache::acquire(ResourceCache::BitmapArray, "icons.pba"));
  ASSERT_NE(cachedArray, nullptr);
  EXPECT_EQ(cachedArray->count, 1);
}

namespace {

// A bitmap of two colours, the left half 5 and the right half 9.
void writeHalves(testsupport::TempFolder& folder, const char* name, int32_t width, int32_t height) {
  std::unique_ptr<GFXBitmap> bitmap(GFXBitmap::create(width, height, 8));
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) bitmap->row(y)[x] = x < width / 2 ? 5 : 9;
  ASSERT_TRUE(writeBitmapToFile(bitmap.get(), folder.file(name).c_str(), 0));
}

}  // namespace

TEST(GFXTexture, ABitmapComesWithItsAlphaAtItsSizeScaledByTheLoadScale) {
  GameFolder folder;
  folder.game.write("Data/.keep", "");
  writeHalves(folder.game, "Data/wing.pbm", 64, 32);
  writeHalves(folder.game, "Data/wing.aph", 16, 16);
  writeHalves(folder.game, "Data/tail.bmp", 32, 32);
  struct Case {
    const char* name;
    float scale;
    int32_t width, height;  // 0: no bitmap
    bool alpha;
  };
  for (Case c : {Case{"wing.pbm", 1.0f, 64, 32, true}, Case{"wing.pbm", 0.5f, 32, 16, true},
                 Case{"wing.pbm", 0.25f, 64, 32, true}, Case{"tail.bmp", 1.0f, 32, 32, false},
                 Case{"nowhere.pbm", 1.0f, 0, 0, false}}) {
    setLoadScale(c.scale);
    const uint64_t before = loadedTextureBytes();
    GFXBitmap* alpha = reinterpret_cast<GFXBitmap*>(1);
    GFXBitmap* bitmap = loadTexture(c.name, &alpha);
    setLoadScale(1.0f);
    if (c.width == 0) {
      EXPECT_EQ(bitmap, nullptr) << c.name;
      EXPECT_EQ(alpha, nullptr) << c.name;
      EXPECT_EQ(loadedTextureBytes(), before);
      continue;
    }
    ASSERT_NE(bitmap, nullptr) << c.name;
    EXPECT_EQ(bitmap->width, c.width) << c.name << " at " << c.scale;
    EXPECT_EQ(bitmap->height, c.height) << c.name << " at " << c.scale;
    EXPECT_EQ(bitmap->bitDepth, 8);
    EXPECT_EQ(bitmap->row(c.height - 1)[0], 5) << "the picture is stretched, not cut";
    EXPECT_EQ(bitmap->row(0)[c.width - 1], 9);
    EXPECT_EQ(loadedTextureBytes(), before + bitmap->imageSize);
    ASSERT_EQ(alpha != nullptr, c.alpha) << c.name;
    if (alpha != nullptr) {
      EXPECT_EQ(alpha->width, bitmap->width) << "the alpha takes the bitmap's size";
      EXPECT_EQ(alpha->height, bitmap->height);
      EXPECT_EQ(alpha->row(0)[bitmap->width - 1], 9);
    }
    deleteTexturePair(bitmap, alpha);
  }
  std::unique_ptr<GFXBitmap> withoutAlpha(loadTexture("wing.pbm", nullptr));
  EXPECT_NE(withoutAlpha, nullptr);
}
