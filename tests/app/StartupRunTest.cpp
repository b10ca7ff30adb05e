#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The program as it is shipped: from the game folder, on the headless
// display, with its own lock folder and a time limit.
TEST(StartupProgram, RunsTheRoomsAndExitsWithZero) {
  testsupport::TempFolder scratch;
  std::string game = testsupport::gameFolder();
  std::string command = "cd '" + scratch.path() + "' && XDG_RUNTIME_DIR='" + scratch.path() +
                        "' SDL_VIDEODRIVER=offscreen timeout 120 '" + game +
                        "/ulmara' -window 2> '" + scratch.file("stderr.txt") + "'; echo $? > '" +
                        scratch.file("code.txt") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(scratch.read("code.txt"), "0\n");
  // The shell library loaded from the program's folder, not the folder it was started in.
  EXPECT_EQ(scratch.read("stderr.txt").find("RMShell"), std::string::npos)
      << scratch.read("stderr.txt");
}

}  // namespace
