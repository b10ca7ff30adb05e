#include "app/ShellLink.h"
#include "platform/DynamicLibrary.h"
#include "platform/ProgramFolder.h"
#include "shell/ProcessShellLoop.h"

#include <gtest/gtest.h>

namespace {

std::string shellLibraryPath() { return plat::programFolder() + "/libKVShell.so"; }

TEST(ShellLoad, LibraryFromProgramFolderCallsBackIntoProgram) {
  plat::DynamicLibrary* lib = plat::loadDynamicLibrary(shellLibraryPath().c_str());
  ASSERT_NE(lib, nullptr) << plat::dynamicLibraryError();

  auto entry = reinterpret_cast<ProcessShellLoopFn>(
      plat::findDynamicSymbol(lib, kProcessShellLoopName));
  ASSERT_NE(entry, nullptr) << plat::dynamicLibraryError();

  auto* block = reinterpret_cast<TransData*>(0x1000);
  int before = appShellEntryCount();
  EXPECT_TRUE(entry(block));
  EXPECT_EQ(appShellEntryCount(), before + 1);
  EXPECT_EQ(appLastShellTransData(), block);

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
