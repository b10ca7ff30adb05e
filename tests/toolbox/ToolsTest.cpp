// The data tools' files as the toolkit reads them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/TempFolder.h"
#include "toolbox/chunks/TBChunkFile.h"
#include "toolbox/files/TBFile.h"
#include "toolbox/files/TBVolume.h"
#include "toolbox/palette/TBPalette.h"
#include "toolbox/strings/TBStringTable.h"

namespace {

int run(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()); }

TEST(Tools, TbvolAddReplacesAndExtractGivesTheFilesBack) {
  testsupport::TempFolder dir;
  dir.write("in/a.txt", "first a");
  dir.write("in/B.bin", "bee");
  const std::string volume = dir.file("v.tbv");
  const std::string tool = TBVOL_PROGRAM;
  ASSERT_EQ(run(tool + " create " + volume + " " + dir.file("in/a.txt")), 0);
  dir.write("in2/A.TXT", "second a");
  ASSERT_EQ(run(tool + " add " + volume + " " + dir.file("in2/A.TXT") + " " + dir.file("in/B.bin")),
            0);
  ASSERT_EQ(run(tool + " extract " + volume + " " + dir.file("out")), 0);
  EXPECT_EQ(dir.read("out/A.TXT"), "second a") << "the member of the same name is replaced";
  EXPECT_EQ(dir.read("out/B.bin"), "bee");
  EXPECT_NE(run(tool + " extract " + volume + " " + dir.file("out") + " missing.txt"), 0);
  EXPECT_NE(
      run(tool + " create " + volume + " " + dir.file("in/a.txt") + " " + dir.file("in2/A.TXT")), 0)
      << "two names alike without case";
  EXPECT_EQ(dir.read("out/A.TXT"), "second a");
  TBVolume::Open(volume.c_str(), 0);
  TBFile member("b.BIN", "rb");
  char got[8] = {};
  EXPECT_EQ(member.Read(got, sizeof got), 3u) << "the failed create left the volume as it was";
  TBVolume::CloseAll();
}

TEST(Tools, TbpalWritesThePaletteOfTheColourList) {
  testsupport::TempFolder dir;
  const std::string out = dir.file("MainMenu.pal");
  ASSERT_EQ(
      run(std::string(TBPAL_PROGRAM) + " " + ULMARA_SOURCE_DIR "/data/palette/default.txt " + out),
      0);
  TBPalette palette(out.c_str());
  // Colours 2 and 7 of the list: dark green and light grey.
  EXPECT_EQ(palette.entries[2].green, 128);
  EXPECT_EQ(palette.entries[7].red, 192);
  EXPECT_EQ(palette.entries[255].blue, 255);
}

TEST(Tools, TbstringsWritesAChunkThatLoadsBack) {
  testsupport::TempFolder dir;
  dir.write("names.txt", "# tag names\n1 fire\n2 smoke and \\\\ line\\nbreak\n\n30 wing\n");
  const std::string out = dir.file("names.anm");
  ASSERT_EQ(run(std::string(TBSTRINGS_PROGRAM) + " " + dir.file("names.txt") + " " + out), 0);
  TBChunkFile file;
  ASSERT_TRUE(file.Open(out.c_str(), "rb"));
  EXPECT_EQ(TBStringTable::LoadChunk(TBStringTable::kAnimationTags, file, "TAG:"), 3);
  EXPECT_STREQ(TBStringTable::GetText(TBStringTable::kAnimationTags, 2),
               "smoke and \\ line\nbreak");
  EXPECT_STREQ(TBStringTable::GetText(TBStringTable::kAnimationTags, 30), "wing");
  TBStringTable::FreeAll();

  dir.write("bad.txt", "1 a\n1 b\n");
  EXPECT_NE(run(std::string(TBSTRINGS_PROGRAM) + " " + dir.file("bad.txt") + " " + out), 0);
  TBChunkFile again;
  ASSERT_TRUE(again.Open(out.c_str(), "rb")) << "the old output stays";
  EXPECT_TRUE(again.FindChunk("TAG:", 1));
}

}  // namespace
