#include "platform/Settings.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr const char* kProductKey = "Software\\Qorvel\\Grivon 3D Multiplayer";

TEST(Settings, MissingFileAndValueReadAsMissing) {
  testsupport::TempFolder temp;
  plat::setSettingsFile(temp.file("none/settings.ini"));
  EXPECT_FALSE(plat::readSetting(kProductKey, "language").has_value());
  plat::setSettingsFile("");
}

TEST(Settings, WrittenValueReadsBackAndTheFileIsAnIni) {
  testsupport::TempFolder temp;
  plat::setSettingsFile(temp.file("config/ulmara/settings.ini"));
  ASSERT_TRUE(plat::writeSetting(kProductKey, "language", "1031"));
  EXPECT_EQ(plat::readSetting(kProductKey, "LANGUAGE"), "1031");
  EXPECT_FALSE(plat::readSetting(kProductKey, "other").has_value());
  EXPECT_FALSE(plat::readSetting("Software\\Else", "language").has_value());
  EXPECT_EQ(temp.read("config/ulmara/settings.ini"),
            "[Software\\Qorvel\\Grivon 3D Multiplayer]\nlanguage=1031\n");
  plat::setSettingsFile("");
}

TEST(Settings, DefaultFileIsInTheUserConfigFolder) {
  setenv("XDG_CONFIG_HOME", "/home/pilot/.cfg", 1);
  EXPECT_EQ(plat::settingsFile(), "/home/pilot/.cfg/ulmara/settings.ini");
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", "/home/pilot", 1);
  EXPECT_EQ(plat::settingsFile(), "/home/pilot/.config/ulmara/settings.ini");
  plat::setSettingsFile("/elsewhere/s.ini");
  EXPECT_EQ(plat::settingsFile(), "/elsewhere/s.ini");
  plat::setSettingsFile("");
}

}  // namespace
