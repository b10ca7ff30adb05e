#include "shell/strings/ShellLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(ShellLog, EachOpeningLeavesAnEmptyLogInTheCurrentFolder) {
  const fs::path folder = fs::temp_directory_path() / ("shelllog-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  {
    std::ofstream old("ShellLog.txt");
    old << "an earlier visit";
  }
  EXPECT_TRUE(shell::OpenShellLog());
  EXPECT_TRUE(shell::OpenShellLog()) << "already open";
  shell::CloseShellLog();
  EXPECT_FALSE(shell::ShellLogIsOpen());
  EXPECT_EQ(fs::file_size(folder / "ShellLog.txt"), 0u);
  fs::current_path(before);
  fs::remove_all(folder);
}

}  // namespace
