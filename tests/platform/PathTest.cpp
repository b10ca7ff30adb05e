#include "platform/Path.h"
#include "platform/ProgramFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

namespace {

using testsupport::ScopedCurrentFolder;
using testsupport::TempFolder;

class PathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp.write("Data/Multi/Mission.DAT", "m");
    temp.write("Data/Simpatch/a.txt", "a");
    temp.write("gv2sim.ini", "[x]\n");
  }
  TempFolder temp;
};

TEST_F(PathTest, GameStylePathsResolveToExistingSpelling) {
  ScopedCurrentFolder here(temp.path());
  struct Case {
    const char* game;
    const char* host;
  } cases[] = {
      {"data\\multi\\mission.dat", "Data/Multi/Mission.DAT"},
      {".\\Data\\Multi\\MISSION.DAT", "Data/Multi/Mission.DAT"},
      {"DATA/simpatch\\A.TXT", "Data/Simpatch/a.txt"},
      {".\\gv2sim.ini", "gv2sim.ini"},
      {"Data\\..\\GV2SIM.INI", "gv2sim.ini"},
      {"Data\\Multi\\..\\..\\data", "Data"},
      {"data\\", "Data"},
      {"data\\\\multi", "Data/Multi"},
      {".", "."},
      {"", "."},
      {"Data/..", "."},
      {"..\\x", "../x"},
      // Missing components are kept as spelled, after the existing ones.
      {"data\\New\\File.Txt", "Data/New/File.Txt"},
      {"data\\New\\..\\multi", "Data/Multi"},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::resolvePath(c.game), c.host) << c.game;
}

TEST_F(PathTest, AbsolutePathsMatchWithoutCase) {
  std::string upper = temp.path() + "\\DATA\\multi";
  EXPECT_EQ(plat::resolvePath(upper), temp.path() + "/Data/Multi");
  EXPECT_EQ(plat::resolvePath("/.."), "/");
  EXPECT_EQ(plat::resolvePath("\\"), "/");
}

TEST_F(PathTest, ExactSpellingWinsOverOtherCase) {
  temp.write("Data/Multi/mission.dat", "lower");
  ScopedCurrentFolder here(temp.path());
  EXPECT_EQ(plat::resolvePath("data\\multi\\mission.dat"), "Data/Multi/mission.dat");
  EXPECT_EQ(plat::resolvePath("data\\multi\\Mission.DAT"), "Data/Multi/Mission.DAT");
  // Neither spelled so: the first in byte order, the same every time.
  EXPECT_EQ(plat::resolvePath("data\\multi\\MISSION.dat"), "Data/Multi/Mission.DAT");
}

TEST_F(PathTest, MakeFolderReusesTheFolderSpelledOtherwise) {
  ScopedCurrentFolder here(temp.path());
  EXPECT_TRUE(plat::makeFolder("data\\Pilots\\Red"));
  EXPECT_TRUE(std::filesystem::is_directory(temp.file("Data/Pilots/Red")));
  EXPECT_FALSE(std::filesystem::exists(temp.file("data")));
  EXPECT_TRUE(plat::makeFolder("DATA\\pilots\\red"));  // exists already
  EXPECT_TRUE(plat::folderExists("data\\PILOTS"));
  // A file is in the way.
  EXPECT_FALSE(plat::makeFolder("gv2sim.ini\\sub"));
  EXPECT_FALSE(plat::makeFolder("GV2SIM.INI"));
}

TEST_F(PathTest, ExistenceAndRemoval) {
  ScopedCurrentFolder here(temp.path());
  EXPECT_TRUE(plat::fileExists("DATA\\MULTI\\mission.dat"));
  EXPECT_FALSE(plat::fileExists("data\\multi"));
  EXPECT_TRUE(plat::folderExists("data\\multi"));
  EXPECT_FALSE(plat::folderExists("gv2sim.ini"));
  EXPECT_FALSE(plat::fileExists(""));
  EXPECT_FALSE(plat::fileExists("no\\such\\file"));

  EXPECT_TRUE(plat::removeFile("Data\\Simpatch\\A.TXT"));
  EXPECT_FALSE(std::filesystem::exists(temp.file("Data/Simpatch/a.txt")));
  EXPECT_FALSE(plat::removeFile("Data\\Simpatch\\A.TXT"));
  EXPECT_FALSE(plat::removeFile("data\\simpatch"));  // a folder is not removed
  EXPECT_TRUE(plat::folderExists("data\\simpatch"));
}

TEST_F(PathTest, CurrentFolderFollowsSetCurrentFolder) {
  ScopedCurrentFolder here(temp.path());
  ASSERT_TRUE(plat::setCurrentFolder("data\\MULTI"));
  EXPECT_EQ(std::filesystem::path(plat::currentFolder()),
            std::filesystem::canonical(temp.file("Data/Multi")));
  EXPECT_TRUE(plat::fileExists("mission.dat"));
  EXPECT_FALSE(plat::setCurrentFolder("no such folder"));
  EXPECT_FALSE(plat::setCurrentFolder(""));
  EXPECT_TRUE(plat::setCurrentFolder(".."));
  EXPECT_TRUE(plat::folderExists("multi"));
}

TEST_F(PathTest, ListFolderWithWildcards) {
  temp.write("snd/sx_Gun.WAV", "");
  temp.write("snd/sx_engine.wav", "");
  temp.write("snd/engine.wav", "");
  temp.write("snd/a.pyr", "");
  temp.write("snd/B.PYR", "");
  temp.write("snd/c.pyrx", "");
  temp.write("snd/README", "");
  temp.write("snd/sub/x.wav", "");
  ScopedCurrentFolder here(temp.path());
  using Names = std::vector<std::string>;
  EXPECT_EQ(plat::listFolder("SND", "*.pyr"), (Names{"B.PYR", "a.pyr"}));
  EXPECT_EQ(plat::listFolder("snd", "sx_*.wav"), (Names{"sx_Gun.WAV", "sx_engine.wav"}));
  EXPECT_EQ(plat::listFolder("snd", "*.*"),
            (Names{"B.PYR", "README", "a.pyr", "c.pyrx", "engine.wav", "sub", "sx_Gun.WAV",
                   "sx_engine.wav"}));
  EXPECT_EQ(plat::listFolder("snd", "?.pyr"), (Names{"B.PYR", "a.pyr"}));
  EXPECT_TRUE(plat::listFolder("no such folder", "*").empty());
  EXPECT_TRUE(plat::listFolder("snd", "*.bmp").empty());

  std::vector<plat::FolderEntry> entries = plat::listFolderEntries("snd", "s*");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "sub");
  EXPECT_TRUE(entries[0].isFolder);
  EXPECT_FALSE(entries[1].isFolder);
}

TEST(PathPattern, Wildcards) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  } cases[] = {
      {"abc", "*", true},
      {"abc", "*.*", true},
      {"a.b", "*.*", true},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"ABC", "abc", true},
      {"x.pyr", "*.pyr", true},
      {"x.pyr.bak", "*.pyr", false},
      {"sx_.wav", "sx_*.wav", true},
      {"s_x.wav", "sx_*.wav", false},
      {"aXbXc", "a*b*c", true},
      {"", "*", true},
      {"", "?", false},
      {"abc", "", false},
      {"KP01", "KP*", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(plat::matchesPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST(ProgramFolder, IsTheFolderOfTheRunningExecutable) {
  std::string folder = plat::programFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), '/');
  EXPECT_TRUE(std::filesystem::exists(folder + "/test_platform"));
}

TEST(ModuleFileOf, NamesTheProgramOrTheLibraryHoldingTheAddress) {
  const std::string program = plat::programFolder() + "/test_platform";
  // From another current folder too: the program is named as it was started.
  testsupport::TempFolder elsewhere;
  testsupport::ScopedCurrentFolder here(elsewhere.path());
  static const int local = 0;
  EXPECT_EQ(plat::moduleFileOf(&local), program);
  const std::string library =
      plat::moduleFileOf(reinterpret_cast<const void*>(&plat::programFolder));
  EXPECT_EQ(library.substr(library.rfind('/') + 1), "libplatform.so");
  EXPECT_EQ(library[0], '/');
}

}  // namespace
