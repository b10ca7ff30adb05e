#include "shell/campaign/AircraftTable.h"
#include "shell/campaign/Landmarks.h"
#include "tests/campaign/CampaignFixtures.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

using campaign::AircraftTable;
using campaign::LandmarkTable;
using campaigntest::landmarkFile;
using campaigntest::LandmarkSpec;

namespace {

std::vector<LandmarkSpec> numbered(size_t n) {
  std::vector<LandmarkSpec> out;
  for (size_t i = 0; i < n; ++i) out.push_back({uint32_t(i), 1, 0, float(i), 0, 0, "L"});
  return out;
}

TEST(LandmarkTable, ReadsRecordsAndTurnsFeetIntoMetres) {
  testsupport::TempFolder folder;
  std::string longName(50, 'N');
  folder.write("l.dat", landmarkFile({{0, 5, 2, 1000.5f, -2000.25f, 1000.0f, "Luqa"},
                                      {1, 0, 1, 3, 4, 0, longName}}));
  auto table = std::make_unique<LandmarkTable>();
  ASSERT_TRUE(table->Load(folder.file("l.dat").c_str()));
  EXPECT_TRUE(table->IsLoaded());
  ASSERT_EQ(table->Count(), 2u);
  const campaign::Landmark* first = table->First();
  EXPECT_EQ(first->type, 5);
  EXPECT_EQ(first->side, 2);  // the byte before it is not the side
  EXPECT_FLOAT_EQ(first->x, 1000.5f);
  EXPECT_FLOAT_EQ(first->y, -2000.25f);
  EXPECT_FLOAT_EQ(first->altitude, 304.8f);
  EXPECT_STREQ(first->name, "Luqa");
  const campaign::Landmark* second = table->Next();
  EXPECT_EQ(std::string(second->name), std::string(40, 'N'));  // the field's 40 bytes, terminated
  EXPECT_EQ(table->Next(), nullptr);
}

struct CountCase {
  const char* name;
  size_t records;
  int32_t headerCount;
  size_t cut;
  uint32_t expected;
};

class LandmarkCounts : public testing::TestWithParam<CountCase> {};

TEST_P(LandmarkCounts, KeepsWhatTheFileHoldsUpToTheTable) {
  const CountCase& c = GetParam();
  testsupport::TempFolder folder;
  folder.write("l.dat", landmarkFile(numbered(c.records), c.headerCount, c.cut));
  auto table = std::make_unique<LandmarkTable>();
  EXPECT_TRUE(table->Load(folder.file("l.dat").c_str()));
  EXPECT_TRUE(table->IsLoaded());
  EXPECT_EQ(table->Count(), c.expected);
  if (c.expected == 0) {
    EXPECT_EQ(table->First(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, LandmarkCounts,
                         testing::Values(CountCase{"Empty", 0, 0, 0, 0},
                                         CountCase{"ShortLastRecord", 3, -1, 10, 2},
                                         CountCase{"CountAboveRecords", 2, 9, 0, 2},
                                         CountCase{"MoreThanTheTable", 520, -1, 0, 500},
                                         CountCase{"CountBelowRecords", 4, 1, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LandmarkTable, MissingFileLeavesTheTableUnloaded) {
  testsupport::TempFolder folder;
  auto table = std::make_unique<LandmarkTable>();
  folder.write("l.dat", landmarkFile(numbered(3)));
  ASSERT_TRUE(table->Load(folder.file("l.dat").c_str()));
  EXPECT_FALSE(table->Load(folder.file("missing.dat").c_str()));
  EXPECT_FALSE(table->IsLoaded());
  EXPECT_EQ(table->Count(), 0u);
}

TEST(LandmarkTable, TheatreFileIsReadFromTheDataFolderAndAgainForAnotherTheatre) {
  testsupport::TempFolder folder;
  folder.write("Data/LNDMRKS2.DAT", landmarkFile(numbered(2)));
  folder.write("Data/LNDMRKS1.DAT", landmarkFile(numbered(5)));
  testsupport::ScopedCurrentFolder here(folder.path());
  char name[32];
  LandmarkTable::TheatreFileName(2, name);
  EXPECT_STREQ(name, "Data\\LNDMRKS2.DAT");
  auto table = std::make_unique<LandmarkTable>();
  ASSERT_TRUE(table->LoadTheatre(2));
  EXPECT_EQ(table->Count(), 2u);
  ASSERT_TRUE(table->LoadTheatre(1));
  EXPECT_EQ(table->Count(), 5u);
  EXPECT_FALSE(table->LoadTheatre(0));
  EXPECT_FALSE(table->IsLoaded());
}

TEST(AircraftTable, CopiesRoleRangeAndClimbOfEachType) {
  testsupport::TempFolder folder;
  folder.write("ac.dat", campaigntest::aircraftFile());
  AircraftTable table;
  ASSERT_TRUE(table.Load(folder.file("ac.dat").c_str()));
  for (uint32_t type : {0u, 1u, 3u, 46u}) {
    const campaign::AircraftEntry* entry = table.Get(type);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->words[0], 0xAAAA0000 + type);
    EXPECT_EQ(entry->role(), type % 4);
    EXPECT_FLOAT_EQ(entry->rangeMiles(), 100.0f + float(type));
    EXPECT_FLOAT_EQ(entry->climbFeet(), 2000.0f + float(type));
  }
  EXPECT_EQ(table.Get(47), nullptr);
}

TEST(AircraftTable, MissingOrShortFileFailsAndKeepsTheEntries) {
  testsupport::TempFolder folder;
  folder.write("ac.dat", campaigntest::aircraftFile());
  folder.write("short.dat", campaigntest::aircraftFile(100 + 46 * 728 + 700));
  AircraftTable table;
  ASSERT_TRUE(table.Load(folder.file("ac.dat").c_str()));
  EXPECT_FALSE(table.Load(folder.file("short.dat").c_str()));
  EXPECT_FALSE(table.Load(folder.file("none.dat").c_str()));
  EXPECT_FLOAT_EQ(table.Get(46)->climbFeet(), 2046.0f);
}

}  // namespace
