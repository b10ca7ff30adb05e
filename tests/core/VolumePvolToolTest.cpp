#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"

using testsupport::TempFolder;

namespace {

// The tool is built next to the tests: <build>/tools/pvol beside <build>/tests.
std::string pvolPath() {
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  return (self.parent_path().parent_path() / "tools" / "pvol" / "pvol").string();
}

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

std::string quoted(const std::string& text) {
  std::string result = "'";
  for (char c : text) {
    result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return result + "'";
}

ToolRun pvol(const TempFolder& folder, const std::string& arguments) {
  std::string command = quoted(pvolPath()) + " " + arguments + " > " +
                        quoted(folder.file("out.txt")) + " 2> " + quoted(folder.file("err.txt"));
  int status = std::system(command.c_str());
  return ToolRun{(status >> 8) & 0xFF, folder.read("out.txt"), folder.read("err.txt")};
}

}  // namespace

TEST(VolumePvolTool, CreateAddListExtractRemove) {
  TempFolder folder;
  std::string vol = quoted(folder.file("game.vol"));
  folder.write("Palette.pal", std::string(768, 'p'));
  folder.write("text.txt", "a text that repeats, a text that repeats, a text that repeats");
  folder.write("sound.wav", std::string(1000, '\x80'));

  EXPECT_EQ(pvol(folder, "create " + vol).status, 0);
  EXPECT_EQ(folder.read("game.vol").size(), 24u);
  EXPECT_EQ(pvol(folder, "add " + vol + " " + quoted(folder.file("Palette.pal"))).status, 0);
  EXPECT_EQ(pvol(folder, "add " + vol + " " + quoted(folder.file("text.txt")) +
                             " --name intro.txt --compress lzh")
                .status,
            0);
  EXPECT_EQ(pvol(folder,
                 "add " + vol + " " + quoted(folder.file("sound.wav")) + " --id 26 --compress rle")
                .status,
            0);

  ToolRun list = pvol(folder, "list " + vol);
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_NE(list.out.find("0\tPalette.pal\t768\t768\t0\n"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("\tintro.txt\t61\t"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("26\t-\t1000\t"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("\t1\n"), std::string::npos);
  EXPECT_NE(list.out.find("\t3\n"), std::string::npos);

  EXPECT_EQ(pvol(folder, "extract " + vol + " INTRO.TXT " + quoted(folder.file("back.txt"))).status,
            0);
  EXPECT_EQ(folder.read("back.txt"), folder.read("text.txt"));
  EXPECT_EQ(pvol(folder, "extract " + vol + " '#26' " + quoted(folder.file("back.wav"))).status, 0);
  EXPECT_EQ(folder.read("back.wav"), folder.read("sound.wav"));

  EXPECT_EQ(pvol(folder, "remove " + vol + " palette.pal").status, 0);
  list = pvol(folder, "list " + vol);
  EXPECT_EQ(list.out.find("Palette.pal"), std::string::npos);
  EXPECT_EQ(pvol(folder, "remove " + vol + " '#0x1A'").status, 0);
  list = pvol(folder, "list " + vol);
  EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 1) << list.out;
  EXPECT_EQ(list.out.rfind("0\tintro.txt\t61\t", 0), 0u) << list.out;
}

TEST(VolumePvolTool, ErrorsExitWithOneLine) {
  TempFolder folder;
  std::string vol = quoted(folder.file("v.vol"));
  folder.write("junk.vol", "this is not a volume");
  folder.write("member.txt", "x");
  ASSERT_EQ(pvol(folder, "create " + vol).status, 0);
  std::string junk = quoted(folder.file("junk.vol"));
  const std::string cases[] = {
      "list " + junk,
      "list " + quoted(folder.file("missing.vol")),
      "add " + junk + " " + quoted(folder.file("member.txt")),
      "add " + vol + " " + quoted(folder.file("missing.txt")),
      "add " + vol + " " + quoted(folder.file("member.txt")) + " --compress zip",
      "add " + vol + " " + quoted(folder.file("member.txt")) + " --id 0",
      "add " + vol + " " + quoted(folder.file("member.txt")) + " --name",
      "extract " + vol + " nothing.dat " + quoted(folder.file("out.bin")),
      "extract " + vol + " '#x' " + quoted(folder.file("out.bin")),
      "remove " + vol + " nothing.dat",
      "remove " + quoted(folder.file("missing.vol")) + " a",
      "frobnicate",
  };
  for (const std::string& arguments : cases) {
    ToolRun run = pvol(folder, arguments);
    EXPECT_EQ(run.status, 1) << arguments;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << arguments;
  }
  ToolRun bare = pvol(folder, "");
  EXPECT_EQ(bare.status, 1);
  EXPECT_EQ(bare.err.rfind("usage: pvol create VOL", 0), 0u);
  EXPECT_EQ(folder.read("junk.vol"), "this is not a volume");
  EXPECT_EQ(folder.read("v.vol").size(), 24u);
  ToolRun help = pvol(folder, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("pvol add VOL FILE"), std::string::npos);
}
