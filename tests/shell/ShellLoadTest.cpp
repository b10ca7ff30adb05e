#include "platform/DynamicLibrary.h"
#include "platform/ProgramFolder.h"
#include "records/TransData.h"
#include "shell/ProcessShellLoop.h"

#include <gtest/gtest.h>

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

TEST(ShellLoad, MissingLibraryAndMissingEntryAreReported) {
  EXPECT_EQ(plat::loadDynamicLibrary((plat::programFolder() + "/libNoSuch.so").c_str()), nullptr);
  EXPECT_FALSE(plat::dynamicLibraryError().empty());

  plat::DynamicLibrary* lib = plat::loadDynamicLibrary(shellLibraryPath().c_str());
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(plat::findDynamicSymbol(lib, "NoSuchEntry"), nullptr);
  EXPECT_FALSE(plat::dynamicLibraryError().empty());
  plat::freeDynamicLibrary(lib);
}

}  // namespace
