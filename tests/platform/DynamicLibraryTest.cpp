#include "platform/DynamicLibrary.h"
#include "platform/Path.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(DynamicLibrary, PathIsResolvedWithoutCase) {
  std::string game = testsupport::gameFolder();
  ASSERT_FALSE(game.empty());
  plat::DynamicLibrary* lib = plat::loadDynamicLibrary((game + "\\LIBPLATFORM.SO").c_str());
  ASSERT_NE(lib, nullptr) << plat::dynamicLibraryError();
  // A look-up also searches what the library itself loaded.
  EXPECT_NE(plat::findDynamicSymbol(lib, "SDL_GetVersion"), nullptr) << plat::dynamicLibraryError();
  plat::freeDynamicLibrary(lib);
}

TEST(DynamicLibrary, BareNameIsFoundInTheCurrentFolder) {
  testsupport::ScopedCurrentFolder here(testsupport::gameFolder());
  plat::DynamicLibrary* lib = plat::loadDynamicLibrary("libplatform.so");
  EXPECT_NE(lib, nullptr) << plat::dynamicLibraryError();
  plat::freeDynamicLibrary(lib);
}

TEST(DynamicLibrary, BadInputIsAnErrorText) {
  EXPECT_EQ(plat::loadDynamicLibrary(nullptr), nullptr);
  EXPECT_FALSE(plat::dynamicLibraryError().empty());
  EXPECT_EQ(plat::loadDynamicLibrary("no\\such\\lib.so"), nullptr);
  EXPECT_FALSE(plat::dynamicLibraryError().empty());
  EXPECT_EQ(plat::findDynamicSymbol(nullptr, "x"), nullptr);
  plat::freeDynamicLibrary(nullptr);
}

}  // namespace
