#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"

using testsupport::TempFolder;

namespace {

// The tool is built next to the tests: <build>/tools/textc beside <build>/tests.
std::string textcPath() {
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  return (self.parent_path().parent_path() / "tools" / "textc" / "textc").string();
}

}  // namespace

// A source line that is not UTF-8 fails the compile with the line's number,
// and no table is written.
TEST(TextcTool, RefusesALineThatIsNotUtf8) {
  TempFolder folder;
  folder.write("strings.txt", "1\tfine\n2\tcaf\xC3\n");
  const std::string command = "'" + textcPath() + "' '" + folder.file("strings.txt") + "' '" +
                              folder.file("out.dat") + "' 2>'" + folder.file("err.txt") + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(folder.read("err.txt").find("line 2: the text is not valid UTF-8"), std::string::npos)
      << folder.read("err.txt");
  EXPECT_FALSE(std::filesystem::exists(folder.file("out.dat")));
}
