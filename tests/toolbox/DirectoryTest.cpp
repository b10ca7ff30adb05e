#include <gtest/gtest.h>

#include <string>

#include "platform/Path.h"
#include "tests/support/TempFolder.h"
#include "toolbox/files/TBDirectory.h"
#include "toolbox/files/TBPath.h"

namespace {

TEST(TBMakeRelativePath, StepsUpFromTheBaseFolder) {
  struct Case {
    const char* base;
    const char* path;
    const char* relative;
  } cases[] = {
      {"/game/art/screens/Main.tbi", "/game/art/bitmaps/back.bmp", "../bitmaps/back.bmp"},
      {"/game/art/screens/Main.tbi", "/game/art/screens/pal.pal", "pal.pal"},
      {"/game/art/screens", "/game/art/screens/sub/x.bmp", "sub/x.bmp"},
      {"/game/ART/screens/", "/game/art/Screens/x.bmp", "x.bmp"},
      {"/game/a/b/c/", "/game/x.bmp", "../../../x.bmp"},
      {"/game/art/Main.tbi", "/other/x.bmp", "/other/x.bmp"},  // only the root in common
  };
  for (const Case& c : cases)
    EXPECT_STREQ(TBMakeRelativePath(c.base, c.path), c.relative) << c.base << " " << c.path;
  EXPECT_EQ(TBMakeRelativePath("/game", nullptr), nullptr);
}

TEST(TBMakeRelativePath, BaseDefaultsToTheCurrentFolder) {
  testsupport::TempFolder dir;
  testsupport::ScopedCurrentFolder here(dir.path());
  EXPECT_STREQ(TBMakeRelativePath(nullptr, "art/x.bmp"), "art/x.bmp");
}

TEST(TBResolvePath, JoinsToTheBaseFolder) {
  testsupport::TempFolder dir;
  testsupport::ScopedCurrentFolder here(dir.path());
  const std::string cwd = plat::currentFolder();
  EXPECT_EQ(std::string(TBResolvePath(nullptr, "x.tbv")), cwd + "/x.tbv");
  EXPECT_EQ(std::string(TBResolvePath("", "")), cwd);
  EXPECT_EQ(std::string(TBResolvePath("/a/b/file.tbi", "c.bmp")), "/a/b/c.bmp");
  EXPECT_EQ(std::string(TBResolvePath("/a/b", "..\\c.bmp")), "/a/c.bmp");
  EXPECT_EQ(std::string(TBResolvePath("/a/b", "\\root.txt")), "/root.txt");
}

TEST(TBResolvePath, ADottedFolderThatExistsStaysTheBase) {
  testsupport::TempFolder dir;
  dir.write("game.v1/x.tbv", "x");
  testsupport::ScopedCurrentFolder here(dir.file("game.v1"));
  const std::string cwd = plat::currentFolder();
  EXPECT_EQ(std::string(TBResolvePath(nullptr, "x.tbv")), cwd + "/x.tbv");
  EXPECT_EQ(std::string(TBResolvePath((cwd + "/Main.tbi").c_str(), "y.bmp")), cwd + "/y.bmp");
  EXPECT_STREQ(TBMakeRelativePath(nullptr, (cwd + "/art/y.bmp").c_str()), "art/y.bmp");
}

TEST(TBDirectoryParts, FolderPartAndChangingToAFilesFolder) {
  EXPECT_STREQ(TBGetDirectoryPart("art\\screens\\Main.tbi"), "art\\screens\\");
  EXPECT_STREQ(TBGetDirectoryPart("art\\screens"), "art\\screens") << "no dot: unchanged";

  testsupport::TempFolder dir;
  dir.write("sub/file.txt", "x");
  testsupport::ScopedCurrentFolder here(dir.path());
  const std::string start = plat::currentFolder();
  EXPECT_TRUE(TBSetCurrentDirectory("sub/file.txt")) << "the file's folder";
  EXPECT_EQ(plat::currentFolder(), start + "/sub");
  EXPECT_FALSE(TBSetCurrentDirectory("missing"));

  char output[kTBDriveDirectoryMax];
  EXPECT_EQ(TBGetDriveDirectory(0, output), 1);
  EXPECT_EQ(std::string(output), start + "/sub");
  EXPECT_EQ(TBGetDriveDirectory(0, nullptr), 0);
  EXPECT_EQ(TBGetDriveDirectory('D', output), 0) << "there are no drives";
}

}  // namespace
