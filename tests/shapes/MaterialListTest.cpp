#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "ShapeTestSupport.h"
#include "gfx/GFXPalette.h"
#include "shapes/materials/FaceRenderers.h"
#include "shapes/materials/MaterialList.h"

namespace {

using QZ::MaterialList;
using namespace shapetest;

// An old list: one detail of two materials, stored in `size` bytes each.
Bytes oldList(uint32_t version, uint32_t size) {
  ByteWriter w;
  w.u32(1).u32(2);
  for (uint32_t m = 0; m < 2; ++m) {
    ByteWriter record;
    record.u32(0x203).f32(0.5f).u32(12).u32(0x00FF8040).text("wing.bmp", 32);
    if (size >= 60) record.u32(3).f32(0.25f).f32(0.75f);
    if (size >= 64) record.u32(0);
    w.append(record.bytes);
  }
  return persistentBlock("QZ::MaterialList", version, w.bytes);
}

TEST(MaterialList, ReadsOldVersionsAndWritesTheirDefaults) {
  struct Case {
    uint32_t version, size;
    uint32_t pairFlag;
    float firstValue;
  };
  const Case cases[] = {{1, 48, 1, 1.0f}, {2, 48, 1, 1.0f}, {3, 60, 1, 0.25f}, {4, 64, 0, 0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    std::unique_ptr<MaterialList> list(loaded<MaterialList>(oldList(c.version, c.size)));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getRecordCount(), 2);
    // Written again as the current version and read back: the defaults are in the file.
    std::unique_ptr<MaterialList> again(loaded<MaterialList>(stored(*list)));
    ASSERT_NE(again, nullptr);
    const MaterialList::Material& m = (*again)[1];
    EXPECT_EQ(m.flags, 0x203u);
    EXPECT_EQ(m.paletteIndex, 12u);
    EXPECT_STREQ(m.textureName, "wing.bmp");
    EXPECT_EQ(m.pairFlag, c.pairFlag);
    EXPECT_FLOAT_EQ(m.firstValue, c.firstValue);
    EXPECT_FLOAT_EQ(m.secondValue, c.size >= 60 ? 0.75f : 1.0f);
  }
}

TEST(MaterialList, RefusesTruncatedAndHugeLists) {
  const Bytes full = oldList(4, 64);
  const Bytes cut(full.begin(), full.end() - 20);
  EXPECT_EQ(loaded<MaterialList>(cut), nullptr);
  ByteWriter huge;
  huge.u32(0x10000).u32(0x10000);
  EXPECT_EQ(loaded<MaterialList>(persistentBlock("QZ::MaterialList", 4, huge.bytes)), nullptr);
}

TEST(MaterialList, CopiesTheStoredPartOnly) {
  MaterialList list(3, 2);
  ASSERT_EQ(list.getRecordCount(), 6);
  list[4].flags = 0x102;
  list[4].rgb = 0x123456;
  list.load(nullptr);
  EXPECT_TRUE(list.isLoaded());
  MaterialList copy(list);
  EXPECT_FALSE(copy.isLoaded());
  EXPECT_EQ(copy.getDetailCount(), 2);
  EXPECT_TRUE(copy[4].equals(list[4]));
  EXPECT_EQ(copy[4].firstRenderer, nullptr);
  EXPECT_FALSE(copy[4].equals(list[3]));
}

void drawNothing(QZ::FaceBatch&, int32_t) {}

TEST(MaterialList, GivesRendererPairsOnlyToTheFlagWordsOfTheTable) {
  QZ::setFaceRenderers(QZ::FaceRendererSlot::ColourFlat, drawNothing, drawNothing);
  QZ::setFaceRenderers(QZ::FaceRendererSlot::Transparent, drawNothing, drawNothing);
  struct Case {
    uint32_t flags;
    bool drawable;
  };
  const Case cases[] = {{0x201, true},  {0x1203, true}, {0x1403, true},  {0x1201, false},
                        {0x301, false}, {0x204, false}, {0x3203, false}, {0x10201, false}};
  MaterialList list(int32_t(std::size(cases)), 1);
  for (size_t i = 0; i < std::size(cases); ++i) list[int32_t(i)].flags = cases[i].flags;
  list.load(nullptr);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(list[int32_t(i)].isDrawable(), cases[i].drawable) << std::hex << cases[i].flags;
  QZ::setFaceRenderers(QZ::FaceRendererSlot::ColourFlat, nullptr, nullptr);
  QZ::setFaceRenderers(QZ::FaceRendererSlot::Transparent, nullptr, nullptr);
}

// A grey ramp: colour i is (i, i, i).
std::unique_ptr<GFXPalette> greyPalette() {
  GFXPaletteEntry entries[256];
  for (int i = 0; i < 256; ++i) entries[i] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
  return std::unique_ptr<GFXPalette>(GFXPalette::createFromEntries(entries));
}

TEST(MaterialList, CachesThirtyMatchedColoursAndForgetsThemWithThePalette) {
  QZ::colourCache::reset();
  std::unique_ptr<GFXPalette> palette = greyPalette();
  for (uint32_t i = 0; i < 31; ++i) {
    const uint32_t grey = i * 8;
    EXPECT_EQ(QZ::colourCache::lookup(grey | grey << 8 | grey << 16, *palette),
              uint32_t(palette->findClosest(int(grey), int(grey), int(grey))));
  }
  EXPECT_EQ(QZ::colourCache::entryCount(), 30);  // the 31st replaced the entry at the cursor
  // A matched list matches again only when the palette's stamp moves.
  MaterialList list(1, 1);
  list[0].flags = 0x202;
  list[0].rgb = 0x404040;
  list.load(nullptr);
  EXPECT_TRUE(list.needsColourMatch(palette.get()));
  list.matchColours(palette.get());
  EXPECT_EQ(list[0].paletteIndex, uint32_t(palette->findClosest(0x40, 0x40, 0x40)));
  EXPECT_FALSE(list.needsColourMatch(palette.get()));
  EXPECT_FALSE(list.needsColourMatch(nullptr));
  ++palette->changeStamp;
  EXPECT_TRUE(list.needsColourMatch(palette.get()));
  list.matchColours(palette.get());
  EXPECT_EQ(QZ::colourCache::entryCount(), 1);  // emptied for the new stamp
}

}  // namespace
