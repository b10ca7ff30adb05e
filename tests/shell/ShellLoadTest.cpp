#include "platform/DynamicLibrary.h"
#include "platform/ProgramFolder.h"
#include "records/ProcessShellLoop.h"
#include "records/TransData.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace {

std::string shellLibraryPath() { return plat::programFolder() + "/libKVShell.so"; }

TEST(ShellLoad, LibraryFromProgramFolderAsksForTheQuit) {
  plat::DynamicLibrary* lib = plat::loadDynamicLibrary(shellLibraryPath().c_str());
  ASSERT_NE(lib, nullptr) << plat::dynamicLibraryError();

  auto entry =
      reinterpret_cast<ProcessShellLoopFn>(plat::findDynamicSymbol(lib, kProcessShellLoopName));
  ASSERT_NE(entry, nullptr) << plat::dynamicLibraryError();

  TransData block;
  block.quitRequested = 0;
  EXPECT_TRUE(entry(&block));
  EXPECT_EQ(block.quitRequested, 1);

  plat::freeDynamicLibrary(lib);
}

TEST(ShellLoad, EachVisitLeavesAnEmptyLogAndTheProgramsFolderCurrent) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("shellvisit-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  std::ofstream("ShellLog.txt") << "left by an earlier visit";

  plat::DynamicLibrary* lib = plat::loadDynamicLibrary(shellLibraryPath().c_str());
  ASSERT_NE(lib, nullptr) << plat::dynamicLibraryError();
  auto entry =
      reinterpret_cast<ProcessShellLoopFn>(plat::findDynamicSymbol(lib, kProcessShellLoopName));
  ASSERT_NE(entry, nullptr);
  for (int visit = 0; visit < 2; ++visit) {
    TransData block;
    block.quitRequested = 0;
    EXPECT_TRUE(entry(&block)) << visit;
    EXPECT_EQ(block.quitRequested, 1) << visit;
    EXPECT_EQ(fs::current_path(), folder) << visit;
    EXPECT_EQ(fs::file_size(folder / "ShellLog.txt"), 0u) << visit;
  }
  EXPECT_TRUE(entry(nullptr));
  plat::freeDynamicLibrary(lib);

  fs::current_path(before);
  fs::remove_all(folder);
}

TEST(ShellLoad, MissingLibraryAndMissingEntryAreReported) {
  EXPECT_EQ(plat::loadDynamicLibrary((plat::programFolder() + "/libNoSuch.so").c_str()), nullptr);
  EXPECT_FALSE(plat::dynamicLibraryError().empty());

  plat::DynamicLibrary* lib = plat::loadDynamicLibrary(shellLibraryPath().c_str());
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(plat::findDynamicSymbol(lib, "NoSuchEntry"), nullptr);
  EXPECT_FALSE(plat::dynamicLibraryError().empty());
  // The toolkit inside is the library's own: only the entry is exported.
  EXPECT_EQ(plat::findDynamicSymbol(lib, "_ZN8TBVolume4OpenEPKcj"), nullptr);
  plat::freeDynamicLibrary(lib);
}

}  // namespace
