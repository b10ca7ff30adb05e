#include "gfx/GFXPalette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "tests/gfx/GfxTestStreams.h"

using namespace gfxtest;

namespace {

std::unique_ptr<GFXPalette> readPalette(const Bytes& bytes) {
  ReadStream stream(bytes);
  return std::unique_ptr<GFXPalette>(GFXPalette::load(stream.get(), 0));
}

Bytes riffPalette(uint32_t entries, uint32_t dataSize, const char* form = "PAL ") {
  Bytes bytes;
  putTag(bytes, "RIFF");
  putU32(bytes, 12 + dataSize);
  putTag(bytes, form);
  putTag(bytes, "data");
  putU32(bytes, dataSize);
  putU16(bytes, 0x300);
  putU16(bytes, uint16_t(entries));
  for (uint32_t i = 0; i < entries; ++i) {
    bytes.insert(bytes.end(), {uint8_t(i), uint8_t(2 * i), uint8_t(255 - i), uint8_t(i & 0xF0)});
  }
  return bytes;
}

// Two records, shaded and blended, with recognisable table bytes.
std::unique_ptr<GFXPalette> shadedAndBlended() {
  auto palette = std::make_unique<GFXPalette>();
  palette->recordCount = 3;
  palette->shadeShift = 5;
  palette->hazeLevels = 8;
  palette->hazeColourIndex = 77;
  palette->records[0].type = GFXPaletteRecord::Shaded;
  palette->records[0].id = 4;
  palette->records[1].type = GFXPaletteRecord::Blended;
  palette->records[1].id = 9;
  palette->records[2].type = GFXPaletteRecord::Plain;
  palette->records[2].id = 12;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 256; ++c)
      palette->records[r].colours[c] = {uint8_t(c), uint8_t(r * 40), uint8_t(255 - c), 0};
  }
  EXPECT_TRUE(palette->layoutTables());
  GFXPaletteRecord& shaded = palette->records[0];
  for (int i = 0; i < 8 * 32 * 256; ++i) shaded.shadeTable[i] = uint8_t(i * 7);
  for (int i = 0; i < 32 * 256; ++i) shaded.hazeTable[i] = uint8_t(i * 3);
  for (int i = 0; i < 65536; ++i) palette->records[1].blendTable[i] = uint8_t(i ^ (i >> 8));
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 256; ++c) {
      palette->records[r].remapTable[c] = uint8_t(255 - c);
      palette->records[r].alphaTable[c] = float(c) / 512.0f;
      palette->records[r].redTable[c] = palette->records[r].greenTable[c] =
          palette->records[r].blueTable[c] = 0.5f;
    }
  }
  palette->setAllowed(3, true);
  palette->allocAuxTable();
  palette->auxTable[1000] = 42;
  palette->auxWords[0] = 5;
  palette->auxWords[1] = 6;
  return palette;
}

}  // namespace

TEST(GFXPalette, NewPaletteAllowsTenToTwoHundredFortyFive) {
  GFXPalette palette;
  EXPECT_EQ(palette.version, 0x300);
  EXPECT_EQ(palette.recordCount, 1);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(palette.isAllowed(i), i >= 10 && i <= 245) << i;
}

TEST(GFXPalette, FindClosestHonoursTheMaskAndBlackWinsOnlyWhenStrictlyNearer) {
  struct Case {
    const char* name;
    void (*setup)(GFXPalette&);
    int red, green, blue, expected;
  };
  const Case cases[] = {
      {"all black: the first allowed colour", [](GFXPalette&) {}, 255, 255, 255, 10},
      {"exact match at a disallowed index",
       [](GFXPalette& p) {
         p.records[0].colours[5] = {100, 100, 100, 0};
         for (int i = 10; i <= 245; ++i) p.records[0].colours[i] = {255, 255, 255, 0};
         p.records[0].colours[200] = {90, 100, 100, 0};
       },
       100, 100, 100, 200},
      {"black strictly nearer than every allowed colour",
       [](GFXPalette& p) {
         for (int i = 1; i < 256; ++i) p.records[0].colours[i] = {255, 255, 255, 0};
       },
       10, 10, 10, 0},
      {"tie goes to the lowest index",
       [](GFXPalette& p) {
         for (int i = 0; i < 256; ++i) p.records[0].colours[i] = {200, 0, 0, 0};
         p.records[0].colours[30] = {50, 50, 50, 0};
         p.records[0].colours[40] = {50, 50, 50, 0};
       },
       50, 50, 50, 30},
  };
  for (const Case& c : cases) {
    GFXPalette palette;
    c.setup(palette);
    EXPECT_EQ(palette.findClosest(c.red, c.green, c.blue), c.expected) << c.name;
  }
}

TEST(GFXPalette, RiffFormGivesOnePlainRecordWithFlagsAsAlpha) {
  auto palette = readPalette(riffPalette(192, 772));
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->entryCount, 192);
  EXPECT_EQ(palette->recordCount, 1);
  const GFXPaletteRecord& record = palette->records[0];
  EXPECT_EQ(record.id, 0xFFFFFFFFu);
  EXPECT_EQ(record.type, 0u);
  ASSERT_NE(record.remapTable, nullptr);
  for (int c = 0; c < 256; ++c) EXPECT_EQ(record.remapTable[c], c);
  EXPECT_EQ(record.colours[7].blue, 248);
  EXPECT_FLOAT_EQ(record.alphaTable[0x35], float(0x30) / 255.0f);
  EXPECT_FLOAT_EQ(record.redTable[51], 51.0f / 255.0f);
}

TEST(GFXPalette, RiffWriteOfSixteenColoursIsEightyEightBytes) {
  GFXPalette palette;
  palette.entryCount = 16;
  for (int i = 0; i < 16; ++i) palette.records[0].colours[i] = {uint8_t(i), 1, 2, 3};
  Bytes bytes = written([&](MemRWStream& s) { return palette.write(&s, GFXPalette::kWriteRiff); });
  ASSERT_EQ(bytes.size(), 88u);
  EXPECT_EQ(getU32(bytes, 4), 80u);
  EXPECT_EQ(getU32(bytes, 16), 68u);
  auto back = readPalette(bytes);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->entryCount, 16);
  EXPECT_EQ(std::memcmp(back->records[0].colours, palette.records[0].colours, 64), 0);

  GFXPalette full;
  EXPECT_EQ(written([&](MemRWStream& s) { return full.write(&s, GFXPalette::kWriteRiff); }).size(),
            1048u);
}

TEST(GFXPalette, Pl98TablesAreLaidOutAlignedAndRoundTrip) {
  auto palette = shadedAndBlended();
  // (9 x 32 + 17) x 256 + 69888, and 4352 for the plain record.
  EXPECT_EQ(palette->storedTableBytes(), 147968u + 4352u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(palette->tableStart) % 8192, 0u);
  EXPECT_EQ(palette->records[0].hazeTable - palette->records[0].shadeTable, 8 * 32 * 256);
  EXPECT_EQ(palette->records[1].blendTable, palette->records[0].hazeTable + 32 * 256);

  Bytes bytes = written([&](MemRWStream& s) { return palette->write(&s, 0); });
  ASSERT_FALSE(bytes.empty());
  auto back = readPalette(bytes);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->recordCount, 3);
  EXPECT_EQ(back->shadeLevels, 32u);
  EXPECT_EQ(back->hazeColourIndex, 77u);
  EXPECT_TRUE(back->isAllowed(3));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(back->tableStart) % 8192, 0u);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(back->records[r].id, palette->records[r].id);
    EXPECT_EQ(back->records[r].type, palette->records[r].type);
    EXPECT_EQ(std::memcmp(back->records[r].colours, palette->records[r].colours, 1024), 0);
    EXPECT_EQ(std::memcmp(back->records[r].remapTable, palette->records[r].remapTable, 256), 0);
    EXPECT_EQ(std::memcmp(back->records[r].alphaTable, palette->records[r].alphaTable, 1024), 0);
  }
  EXPECT_EQ(std::memcmp(back->records[0].shadeTable, palette->records[0].shadeTable, 8 * 32 * 256),
            0);
  EXPECT_EQ(std::memcmp(back->records[0].hazeTable, palette->records[0].hazeTable, 32 * 256), 0);
  EXPECT_EQ(std::memcmp(back->records[1].blendTable, palette->records[1].blendTable, 65536), 0);
  EXPECT_EQ(back->records[2].remapTable[17], 17);
  ASSERT_NE(back->auxTable, nullptr);
  EXPECT_EQ(back->auxTable[1000], 42);
  EXPECT_EQ(back->auxWords[1], 6u);
  // The write is the same again.
  EXPECT_EQ(written([&](MemRWStream& s) { return back->write(&s, 0); }), bytes);
}

TEST(GFXPalette, PlainPaletteWithoutTablesRoundTripsThroughPl98) {
  GFXPalette palette;
  for (int c = 0; c < 256; ++c) palette.records[0].colours[c] = {uint8_t(c), uint8_t(c / 2), 9, 0};
  Bytes bytes = written([&](MemRWStream& s) { return palette.write(&s, 0); });
  // Header, mask, one record, its 4352 table bytes, the auxiliary flag and the end word.
  EXPECT_EQ(bytes.size(), 20u + 32 + 1032 + 4352 + 1 + 4);
  auto back = readPalette(bytes);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->records[0].colours[200].green, 100);
  EXPECT_FLOAT_EQ(back->records[0].redTable[255], 1.0f);
}

TEST(GFXPalette, OlderPpalFormIsRead) {
  Bytes bytes;
  putTag(bytes, "PPAL");
  bytes.resize(bytes.size() + 24, 0xEE);
  for (int c = 0; c < 256; ++c) bytes.insert(bytes.end(), {uint8_t(c), 0, uint8_t(c), 0});
  bytes.resize(bytes.size() + 4);
  putU32(bytes, 3);  // the shade block: the shift and two more bytes
  bytes.insert(bytes.end(), {5, 0xAA, 0xBB});
  bytes.resize(bytes.size() + 4);
  putU32(bytes, 2);
  bytes.insert(bytes.end(), {1, 2});
  bytes.resize(bytes.size() + 8);
  for (int i = 0; i < 8; ++i) putU32(bytes, i == 0 ? 0xF0000000u : 0);
  auto palette = readPalette(bytes);
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->shadeLevels, 32u);
  EXPECT_EQ(palette->records[0].colours[9].blue, 9);
  EXPECT_TRUE(palette->isAllowed(3));
  EXPECT_FALSE(palette->isAllowed(4));
  EXPECT_FALSE(palette->isAllowed(100));
}

TEST(GFXPalette, BadFilesAreRefused) {
  auto pl98 = [](uint32_t records, uint32_t shift, uint32_t haze, uint32_t hazeIndex) {
    Bytes bytes;
    putTag(bytes, "PL98");
    for (uint32_t v : {records, shift, haze, hazeIndex}) putU32(bytes, v);
    bytes.resize(bytes.size() + 32 + 20000);
    return bytes;
  };
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"no records", pl98(0, 0, 0, 0)},
      {"seventeen records", pl98(17, 0, 0, 0)},
      {"shade shift too large", pl98(1, 9, 0, 0)},
      {"too many haze levels", pl98(1, 5, 33, 0)},
      {"haze index beyond the palette", pl98(1, 5, 4, 256)},
      {"RIFF that is not a palette", riffPalette(4, 20, "WAVE")},
      {"RIFF with 257 colours", riffPalette(257, 4 + 4 * 257)},
      {"RIFF data size not whole colours", riffPalette(4, 19)},
  };
  for (const Case& c : cases) EXPECT_EQ(readPalette(c.bytes), nullptr) << c.name;
}

TEST(GFXPalette, EveryShortenedFileIsRefused) {
  auto palette = shadedAndBlended();
  const Bytes pl98 = written([&](MemRWStream& s) { return palette->write(&s, 0); });
  const Bytes riff = riffPalette(256, 1028);
  for (const Bytes* full : {&pl98, &riff}) {
    for (size_t length = 0; length < full->size(); length += (length < 1200 ? 1 : 997)) {
      Bytes cut(full->begin(), full->begin() + long(length));
      EXPECT_EQ(readPalette(cut), nullptr) << length;
    }
  }
}

TEST(GFXPalette, ChangeStampRisesWithTheColours) {
  GFXPalette palette;
  const uint32_t before = palette.changeStamp;
  GFXPaletteEntry entries[256] = {};
  palette.setEntries(entries);
  EXPECT_EQ(palette.changeStamp, before + 1);
}

TEST(GFXPalette, RgbQuadsConvertBothWays) {
  uint8_t quads[1024];
  for (int i = 0; i < 1024; ++i) quads[i] = uint8_t(i * 13);
  std::unique_ptr<GFXPalette> palette(GFXPalette::createFromRGBQuads(quads));
  EXPECT_EQ(palette->records[0].colours[1].red, quads[6]);
  EXPECT_EQ(palette->records[0].colours[1].blue, quads[4]);
  EXPECT_EQ(palette->records[0].colours[1].flags, 4);
  uint8_t out[1024];
  palette->toRGBQuads(out);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(std::memcmp(out + 4 * i, quads + 4 * i, 3), 0);
    EXPECT_EQ(out[4 * i + 3], 0);
  }
}
