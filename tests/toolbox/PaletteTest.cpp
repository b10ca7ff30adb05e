/*
 * Tests palettes from their colours to the screen: the 15-bit word table, the search for the
 * nearest colour, loading RIFF palette files, the system colours, and the steps run when a palette
 * is realised. Files are built in memory, with single header fields overwritten to spoil them. The
 * realising test puts its own functions into the global TBPaletteScreen and takes them out at the
 * end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "toolbox/base/TBError.h"
#include "toolbox/base/TBMemory.h"
#include "toolbox/palette/TBPalette.h"
#include "toolbox/palette/TBPaletteFile.h"

namespace {

TEST(TBPalette, RGB555WordsOfEntries) {
  const TBPaletteEntry entries[] = {{255, 0, 0, 0}, {8, 8, 8, 0}, {7, 255, 255, 9}};
  // The three entries go in from index 10. Each component keeps its top five bits: 8 becomes 1,
  // giving 0x0400 + 0x0020 + 0x0001 = 0x0421, and 7 becomes 0.
  TBPalette palette(entries, 10, 3);
  EXPECT_EQ(palette.RGB555Table()[10], 0x7C00);
  EXPECT_EQ(palette.RGB555Table()[11], 0x0421);
  EXPECT_EQ(palette.RGB555Table()[12], 0x03FF);
  EXPECT_EQ(palette.RGB555Table()[0], 0);
  // The table starts on a multiple of its own size, 256 words of two bytes.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(palette.RGB555Table()) % 512, 0u);
}

TEST(TBPalette, FindNearestWeighsRedMoreAndTiesGoLow) {
  const TBPaletteEntry entries[] = {
      {10, 0, 0, 0}, {0, 12, 0, 0}, {50, 50, 50, 0}, {50, 50, 50, 0}, {0, 0, 0, 0}};
  TBPalette palette(entries, 0, 5);
  EXPECT_EQ(palette.FindNearest(50, 50, 50, 0, 5), 2) << "two equal entries: the lower";
  // The last two arguments are the first index and a count, here entries 3 and 4. The result
  // counts from the palette's start, not the range's.
  EXPECT_EQ(palette.FindNearest(50, 50, 50, 3, 2), 3);
  // By plain distance entry 0 would win, with 10 * 10 = 100 against 12 * 12 = 144.
  EXPECT_EQ(palette.FindNearest(0, 0, 0, 0, 2), 1) << "a red step counts more than a green one";
  EXPECT_EQ(palette.FindNearest(1, 2, 3, 1, 0), 0) << "an empty range";
}

std::string palFile(uint16_t version, uint16_t count, uint32_t riffSize = 100,
                    uint32_t chunkSize = 100) {
  std::vector<TBPaletteEntry> entries(count);
  for (uint16_t i = 0; i < count; ++i) entries[i] = {uint8_t(i), uint8_t(255 - i), 7, 0};
  std::vector<uint8_t> bytes = TBBuildPalFile(entries.data(), count);
  // Overwrites n bytes, lowest first. Offsets 4, 16 and 20 hold the RIFF size, the chunk size and
  // the version; the entries start at 24.
  auto put = [&](size_t at, uint32_t v, int n) {
    for (int k = 0; k < n; ++k) bytes[at + k] = uint8_t(v >> (8 * k));
  };
  put(4, riffSize, 4);
  put(16, chunkSize, 4);
  put(20, version, 2);
  return std::string(bytes.begin(), bytes.end());
}

TEST(TBPalette, LoadsRiffPalettesAndRefusesBadOnes) {
  testsupport::TempFolder dir;
  // The sizes say 100 although 256 entries take 1024 bytes, so a size that is wrong but not zero
  // must still load.
  dir.write("good.pal", palFile(0x300, 256));
  TBPalette palette(dir.file("good.pal").c_str());
  EXPECT_EQ(palette.entries[200].red, 200);
  EXPECT_EQ(palette.entries[200].green, 55);
  EXPECT_EQ(palette.RGB555Table()[255], TBPalette::RGB555({255, 0, 7, 0}));

  // Each case spoils one thing in a good file. The last keeps the 24 header bytes and five of the
  // eight entries it announces.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {{"version 0x301", palFile(0x301, 4)},
               {"RIFF size 0", palFile(0x300, 4, 0)},
               {"chunk size 0", palFile(0x300, 4, 100, 0)},
               {"not RIFF", "RIFX" + palFile(0x300, 4).substr(4)},
               {"entries cut short", palFile(0x300, 8).substr(0, 24 + 4 * 5)}};
  int round = 0;
  for (const Case& c : cases) {
    const std::string name = "bad" + std::to_string(round++) + ".pal";
    dir.write(name, c.bytes);
    TBPalette kept(palette);
    // Cleared in each round, or the code left by the case before would satisfy the check.
    TBLastError = 0;
    EXPECT_FALSE(kept.LoadPal(dir.file(name).c_str())) << c.what;
    EXPECT_EQ(TBLastError, kTBErrorBadFormat) << c.what;
    EXPECT_TRUE(kept.Equals(palette)) << c.what << ": the colours stay";
  }
  TBLastError = 0;
  EXPECT_FALSE(palette.LoadPal(dir.file("missing.pal").c_str()));
  EXPECT_EQ(TBLastError, 0) << "a missing file sets no code";
}

TEST(TBPalette, LogPaletteKeepsFreeColoursOffTheUpperSystemColours) {
  TBPalette palette;
  palette.entries[20] = kTBSystemPaletteHigh[4];  // (0, 255, 0): green lowered
  palette.entries[21] = kTBSystemPaletteHigh[9];  // white: lowered to (254, 255, 255)
  palette.entries[22] = {0, 0, 0, 0};             // black equals no upper colour
  palette.entries[23] = {255, 255, 0, 0};         // yellow
  TBLogPalette* log = TBMakeLogPalette(&palette);
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->version, 0x300);
  EXPECT_EQ(log->count, 256);
  struct Expect {
    int index;
    uint8_t red, green, blue;
  } expected[] = {{20, 0, 254, 0}, {21, 254, 255, 255}, {22, 0, 0, 0}, {23, 254, 255, 0}};
  for (const Expect& e : expected) {
    EXPECT_EQ(log->entries[e.index].red, e.red) << e.index;
    EXPECT_EQ(log->entries[e.index].green, e.green) << e.index;
    EXPECT_EQ(log->entries[e.index].blue, e.blue) << e.index;
    EXPECT_EQ(log->entries[e.index].flags, kTBPaletteNoCollapse);
  }
  EXPECT_EQ(log->entries[5].flags, 0) << "system entries keep their flags";
  EXPECT_EQ(log->entries[255].red, 255);
  // The caller owns the log palette and gives it back with TBFree.
  TBFree(log);
  EXPECT_EQ(TBMakeLogPalette(nullptr), nullptr);
}

TEST(TBPalette, AdjustSystemColoursPutsTheThreeDColoursInPlace) {
  TBPalette palette;
  palette.AdjustSystemColors();
  EXPECT_EQ(palette.entries[0].red, kTBSystemPaletteLow[0].red);
  EXPECT_TRUE(palette.entries[8].red == kTBButtonShadowColour.red &&
              palette.entries[9].green == kTBLightColour.green);
  EXPECT_EQ(palette.entries[246].blue, kTBButtonHighlightColour.blue);
  EXPECT_EQ(palette.entries[255].green, 255);
}

// Globals, because the functions put into TBPaletteScreen capture nothing.
std::vector<uint32_t> treated;
int screenPaletteSize = 256;

TEST(TBRealizePalette, RealisesOnlyWhatChangedAndWhatTheScreenCanShow) {
  TBPaletteScreen.paletteSize = [] { return screenPaletteSize; };
  TBPaletteScreen.treatWindows = [](uint32_t flag, const TBLogPalette&) {
    treated.push_back(flag);
  };
  TBPalette first;
  first.entries[40] = {1, 2, 3, 0};
  TBRealizePalette(&first, 0);
  EXPECT_EQ(treated, (std::vector<uint32_t>{1, 2, 4})) << "flags 0 mean 1, 2 and 4, lowest first";
  treated.clear();
  TBRealizePalette(&first, 0);
  EXPECT_TRUE(treated.empty()) << "the same palette again";
  // Asked for by itself, step 2 runs even though the palette has not changed.
  TBRealizePalette(&first, 2);
  EXPECT_EQ(treated, std::vector<uint32_t>{2});
  treated.clear();
  screenPaletteSize = 0;  // a 16-bit screen
  TBPalette second;
  // This palette is new, so it is the screen's lack of a palette that holds back steps 1, 4 and 8.
  // With all four asked for below, only 2 runs.
  TBRealizePalette(&second, 1 | 4 | 8);
  EXPECT_TRUE(treated.empty()) << "only the realise step could run";
  TBRealizePalette(&second, 15);
  EXPECT_EQ(treated, std::vector<uint32_t>{2});
  TBRealizePalette(nullptr, 2);
  TBReleaseRealizedPalette();
  // Comes last, after the calls that may still use these functions, and leaves none of them set
  // for later tests.
  TBPaletteScreen = {};
}

}  // namespace
