#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/Path.h"
#include "platform/ProgramFolder.h"
#include "tests/support/TempFolder.h"
#include "toolbox/base/TBMemory.h"
#include "toolbox/settings/TBIni.h"

namespace {

TEST(TBIni, MissingKeysAndTheSentinelGiveTheDefault) {
  testsupport::TempFolder dir;
  dir.write("s.ini", "[Prefs]\nInitSounds=1\nLevel=12abc\nMarker=TIRSNF\nEmpty=\n[Other]\nx=y\n");
  const std::string file = dir.file("s.ini");
  struct Case {
    const char* key;
    const char* text;
    int number;
  } cases[] = {{"InitSounds", "1", 1},      {"initsounds", "1", 1},     {"Level", "12abc", 12},
               {"Missing", "fallback", 77}, {"Marker", "fallback", 77}, {"Empty", "", 0}};
  for (const Case& c : cases) {
    EXPECT_STREQ(TBIni::GetString("Prefs", c.key, "fallback", file.c_str()), c.text) << c.key;
    EXPECT_EQ(TBIni::GetInt("Prefs", c.key, 77, file.c_str()), c.number) << c.key;
  }
  EXPECT_STREQ(TBIni::GetString("Prefs", "Missing", nullptr, file.c_str()), "");
}

TEST(TBIni, KeyListIsNulSeparated) {
  testsupport::TempFolder dir;
  dir.write("s.ini", "[Prefs]\nA=1\nbb=2\n");
  char* list = const_cast<char*>(TBIni::GetString("Prefs", nullptr, "", dir.file("s.ini").c_str()));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(std::string(list, 6), std::string("A\0bb\0\0", 6));
  TBFree(list);
}

TEST(TBIni, WrittenValuesReadBack) {
  testsupport::TempFolder dir;
  const std::string file = dir.file("new.ini");
  EXPECT_TRUE(TBIni::SetString("WinInfo", "Left", "40", file.c_str()));
  EXPECT_TRUE(TBIni::SetInt("WinInfo", "Top", -3, file.c_str()));
  EXPECT_EQ(TBIni::GetInt("WinInfo", "Left", 0, file.c_str()), 40);
  EXPECT_EQ(TBIni::GetInt("wininfo", "TOP", 0, file.c_str()), -3);
  EXPECT_FALSE(TBIni::SetString("WinInfo", nullptr, "x", file.c_str()));
}

TEST(TBIni, SettingsFileIsNamedAfterTheLibraryAndFoundThroughQorvel) {
  // Run in a process of its own, so the settings file is looked for afresh.
  testsupport::TempFolder dir;
  testsupport::ScopedCurrentFolder here(dir.path());
  dir.write("config/ulmara/QORVEL.INI", "[test_toolbox]\nInstallPath=" + dir.path() + "/inst\n");
  setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  EXPECT_EQ(TBIni::DefaultSection(), "test_toolbox");
  EXPECT_EQ(TBIni::SettingsPath(), dir.path() + "/inst/test_toolbox.INI");
  dir.write("inst/test_toolbox.ini", "[test_toolbox]\nInitSounds=0\n");
  EXPECT_EQ(TBIni::GetInt(nullptr, "InitSounds", 1, nullptr), 0);
}

TEST(TBIni, WithoutAnySettingsFileThePathStaysBesideTheLibrary) {
  // Also relies on a process of its own (as CTest runs every test).
  testsupport::TempFolder dir;
  testsupport::ScopedCurrentFolder here(dir.path());
  setenv("XDG_CONFIG_HOME", dir.file("empty-config").c_str(), 1);
  EXPECT_EQ(TBIni::SettingsPath(), plat::programFolder() + "/test_toolbox.ini");
  EXPECT_EQ(TBIni::GetInt(nullptr, "DirectSound", 1, nullptr), 1);
  EXPECT_STREQ(TBIni::GetString("Prefs", "Missing", "dflt", nullptr), "dflt");
}

}  // namespace
