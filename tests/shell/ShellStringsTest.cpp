#include "shell/strings/ShellStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <string>

namespace {

using namespace shell;

class ShellStringsTest : public ::testing::Test {
 protected:
  void SetUp() override { InitShellStrings(); }
  void TearDown() override { ResetShellStrings(); }
  char buffer[64] = {};
};

TEST(ShellStringsBeforeInit, EveryLookUpGivesNothingAndLeavesTheBuffer) {
  ResetShellStrings();
  char buffer[16] = "untouched";
  EXPECT_EQ(GetShellString(1, buffer, sizeof buffer), 0);
  EXPECT_EQ(GetAircraftName(0, buffer, sizeof buffer, 1), 0);
  EXPECT_EQ(GetActionName(0xFF10000B, buffer, sizeof buffer), 0);
  EXPECT_EQ(GetKeyName(13, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "untouched");
}

TEST_F(ShellStringsTest, EveryNumberOfTheTableHasAText) {
  for (int32_t id = 1; id <= kShellStringCount; ++id)
    EXPECT_GT(GetShellString(id, buffer, sizeof buffer), 0) << id;
  EXPECT_EQ(GetShellString(0, buffer, sizeof buffer), 0);
  EXPECT_EQ(GetShellString(kShellStringCount + 1, buffer, sizeof buffer), 0);
}

TEST_F(ShellStringsTest, LookUpsByRole) {
  struct Case {
    const char* what;
    std::function<int32_t(char*, int32_t)> lookUp;
    const char* text;
  };
  const Case cases[] = {
      {"product", [](char* b, int32_t n) { return GetShellString(1, b, n); }, "Kelvaro"},
      {"first mission", [](char* b, int32_t n) { return GetMissionTypeName(0, b, n); }, "Sweep"},
      {"last mission", [](char* b, int32_t n) { return GetMissionTypeName(14, b, n); }, "Dogfight"},
      {"no plane", [](char* b, int32_t n) { return GetAircraftName(47, b, n, 1); },
       "No Selected Plane"},
      {"no planes", [](char* b, int32_t n) { return GetAircraftName(47, b, n, 5); },
       "No Selected Plane"},
      {"midnight", [](char* b, int32_t n) { return GetHourName(0, b, n); }, "12:00 A.M."},
      {"last hour", [](char* b, int32_t n) { return GetHourName(23, b, n); }, "11:00 PM"},
      {"theatre", [](char* b, int32_t n) { return GetTheatreName(1, b, n); }, "Sicily"},
      {"shift", [](char* b, int32_t n) { return GetModifierName(16, b, n); }, "Shift"},
      {"ctrl", [](char* b, int32_t n) { return GetModifierName(4, b, n); }, "Ctrl"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.lookUp(buffer, sizeof buffer), int32_t(std::strlen(c.text))) << c.what;
    EXPECT_STREQ(buffer, c.text) << c.what;
  }
  EXPECT_EQ(GetWeatherName(3, buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "Generic Weather");
}

// The mission list names what each type's generator flies: the user who
// picks an escort gets an escort, not a bombing raid of his own.
TEST_F(ShellStringsTest, MissionTypesAreNamedByWhatTheirGeneratorsFly) {
  const char* names[] = {"Sweep",
                         "Offensive Patrol",
                         "Combat Air Patrol",
                         "Defensive Patrol",
                         "Scramble",
                         "Escort Light Raid",
                         "Escort Heavy Raid",
                         "Escort Recon",
                         "Escort Mine Laying",
                         "Escort Close Support",
                         "Close Support",
                         "Interdict Supplies",
                         "Interdict Communications",
                         "Interdict Infrastructure"};
  for (int32_t type = 0; type < int32_t(std::size(names)); ++type) {
    GetMissionTypeName(type, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, names[type]) << type;
  }
}

TEST_F(ShellStringsTest, PluralAircraftNamesFromACountOfTwo) {
  GetAircraftName(30, buffer, sizeof buffer, 1);
  const std::string single = buffer;
  GetAircraftName(30, buffer, sizeof buffer, 2);
  EXPECT_NE(single, buffer);
  EXPECT_EQ(std::string(buffer).rfind(single, 0), 0u) << "the plural extends the name";
}

TEST_F(ShellStringsTest, NumbersOutsideARoleGiveNothing) {
  std::strcpy(buffer, "kept");
  EXPECT_EQ(GetHourName(24, buffer, sizeof buffer), 0);
  EXPECT_EQ(GetHourName(-1, buffer, sizeof buffer), 0);
  EXPECT_EQ(GetActionName(0xFF10000B + 7, buffer, sizeof buffer), 0);
  EXPECT_EQ(GetActionName(0xFF10000B + 313, buffer, sizeof buffer), 0);
  EXPECT_EQ(GetActionName(0xFF10000A, buffer, sizeof buffer), 0);
  EXPECT_EQ(GetModifierName(2, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "kept");
}

TEST_F(ShellStringsTest, ActionNamesByCode) {
  struct Case {
    uint32_t index;
    const char* name;
  };
  const Case cases[] = {{0, "Quit"},
                        {101, "Throttle 10%"},
                        {110, "Full Throttle"},
                        {147, "Bump Altitude"},
                        {306, "Increment Aileron Trim"},
                        {312, "Jettison Stores"}};
  for (const Case& c : cases) {
    EXPECT_GT(GetActionName(0xFF10000B + c.index, buffer, sizeof buffer), 0) << c.index;
    EXPECT_STREQ(buffer, c.name) << c.index;
  }
}

TEST_F(ShellStringsTest, KeyNames) {
  struct Case {
    uint32_t code;
    const char* name;
  };
  const Case cases[] = {{65, "A"},     {112, "F1"},      {135, "F24"},      {97, "KP1"},
                        {32, "Space"}, {40, "Down"},     {13, "Enter"},     {46, "Del"},
                        {107, "KP+"},  {0x8001, "Left"}, {0x8005, "Up-Lt"}, {0x8009, "Middle"},
                        {0xBF, "/"},   {0xBE, "."},      {0xBC, ","},       {0xDE, "'"},
                        {0xDC, "\\"}};
  for (const Case& c : cases) {
    GetKeyName(c.code, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, c.name) << c.code;
  }
}

TEST_F(ShellStringsTest, LookUpsKeepToTheBufferSize) {
  char small[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(GetShellString(1, small, sizeof small), 3);
  EXPECT_STREQ(small, "Kel");
  // Formatted key names honour the size as well.
  char two[2] = {'x', 'x'};
  GetKeyName(124, two, sizeof two);
  EXPECT_STREQ(two, "F");
  GetKeyName(99, two, sizeof two);
  EXPECT_STREQ(two, "K");
  EXPECT_EQ(GetKeyName(65, two, 0), 0);
  EXPECT_EQ(two[0], 'K');
}

TEST_F(ShellStringsTest, TextsKeepTheirLineBreaks) {
  GetShellString(294, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "Your join attempt timed out.\nAborting...");
}

}  // namespace
