// Graphics files found by name through the game's file lookup: the palette
// holder and the timed cache's bitmap loaders.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Core/code/ResourceCache.h"
#include "Core/code/ResourceStream.h"
#include "gfx/GFXBitmap.h"
#include "gfx/GFXBitmapArray.h"
#include "gfx/GFXPalette.h"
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
