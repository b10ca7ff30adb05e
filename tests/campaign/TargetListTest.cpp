/*
 * Checks the campaign's target list from its building out of a theatre's landmark file to the
 * saving and loading of its states. Each test that needs landmarks writes a small file to a
 * temporary folder, makes that folder current and only then builds, because the files are found
 * relative to the current folder. The tests then look at threat figures, capacity, filtered walks,
 * random draws and the handling of damaged state files.
 */
#include "shell/campaign/Landmarks.h"
#include "shell/campaign/TargetList.h"
#include "tests/campaign/CampaignFixtures.h"
#include "tests/support/TempFolder.h"
#include "toolbox/random/TBRandom.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using campaign::LandmarkTable;
using campaign::TargetList;
using campaigntest::LandmarkSpec;

namespace {

// A theatre file of n landmarks of the given types (cycled) in folder Data.
void writeTheatre(const testsupport::TempFolder& folder, uint32_t theatre, size_t n,
                  std::vector<uint8_t> types = {0}) {
  std::vector<LandmarkSpec> specs;
  // Ids equal positions, so one number serves a test as both index and landmark id.
  for (size_t i = 0; i < n; ++i)
    specs.push_back(
        {uint32_t(i), types[i % types.size()], uint8_t(i % 4), float(i) * 100, 0, 0, "T"});
  folder.write("Data/LNDMRKS" + std::to_string(theatre) + ".DAT",
               campaigntest::landmarkFile(specs));
}

struct Built {
  std::unique_ptr<LandmarkTable> landmarks = std::make_unique<LandmarkTable>();
  std::unique_ptr<TargetList> list = std::make_unique<TargetList>();
};

TEST(TargetList, ThreatByTypeSetsRadiusAndCeiling) {
  testsupport::TempFolder folder;
  std::vector<uint8_t> types;
  for (uint8_t t = 0; t < 13; ++t) types.push_back(t);
  writeTheatre(folder, 2, 13, types);
  testsupport::ScopedCurrentFolder here(folder.path());
  Built b;
  // With a null state name the call returns false although the list is filled; the save and load
  // test below gets true when states are read.
  EXPECT_FALSE(b.list->BuildFromLandmarks(*b.landmarks, 2, nullptr));
  ASSERT_EQ(b.list->Count(), 13u);
  // Factors by type. Type 0 has 0.8, which gives a radius of 0.8 * 10058.4 = 8046.72 and a ceiling
  // of 0.8 * 3218.688 = 2574.95.
  const float expected[] = {0.8f, 0.2f, 0.5f, 0.4f, 0.3f, 0.6f, 0.7f, 0.1f, 0, 0.5f, 0, 0, 0};
  for (uint32_t i = 0; i < 13; ++i) {
    const campaign::Target* t = b.list->GetByIndex(i);
    EXPECT_EQ(t->index, i);
    EXPECT_EQ(t->landmark, i);
    EXPECT_FLOAT_EQ(t->threat, expected[i]) << "type " << i;
    EXPECT_FLOAT_EQ(t->threatRadius, expected[i] * 10058.4f) << "type " << i;
    EXPECT_FLOAT_EQ(t->threatCeiling, expected[i] * 3218.688f) << "type " << i;
  }
}

TEST(TargetList, The201stLandmarkIsDropped) {
  testsupport::TempFolder folder;
  writeTheatre(folder, 0, 201);
  testsupport::ScopedCurrentFolder here(folder.path());
  Built b;
  b.list->BuildFromLandmarks(*b.landmarks, 0, nullptr);
  EXPECT_EQ(b.list->Count(), 200u);
  // A full list answers null, so callers must check before they fill in the entry.
  EXPECT_EQ(b.list->Add(), nullptr);
  EXPECT_EQ(b.list->FindByLandmark(200), nullptr);
  EXPECT_NE(b.list->FindByLandmark(199), nullptr);
}

TEST(TargetList, ATheatreChangeReadsTheOtherFile) {
  testsupport::TempFolder folder;
  writeTheatre(folder, 0, 3);
  writeTheatre(folder, 1, 7);
  testsupport::ScopedCurrentFolder here(folder.path());
  Built b;
  b.list->BuildFromLandmarks(*b.landmarks, 0, nullptr);
  uint32_t generation = b.list->Generation();
  EXPECT_EQ(b.list->Count(), 3u);
  b.list->BuildFromLandmarks(*b.landmarks, 1, nullptr);
  EXPECT_EQ(b.list->Count(), 7u);
  EXPECT_NE(b.list->Generation(), generation);
}

TEST(TargetList, FilteredWalkMatchesTypeAndSideWithWildcards) {
  testsupport::TempFolder folder;
  writeTheatre(folder, 0, 8, {0, 3});  // sides cycle 0..3
  testsupport::ScopedCurrentFolder here(folder.path());
  Built b;
  b.list->BuildFromLandmarks(*b.landmarks, 0, nullptr);
  // FindNext takes no arguments: the list itself remembers the filter and the position, so a new
  // FindFirst replaces a walk under way.
  auto walk = [&](uint32_t type, uint32_t side) {
    std::vector<uint32_t> ids;
    for (auto* t = b.list->FindFirst(type, side); t; t = b.list->FindNext())
      ids.push_back(t->index);
    return ids;
  };
  EXPECT_EQ(walk(0, 2), (std::vector<uint32_t>{2, 6}));
  EXPECT_EQ(walk(3, campaign::kAnySide), (std::vector<uint32_t>{1, 3, 5, 7}));
  EXPECT_EQ(walk(campaign::kAnyTargetType, 1), (std::vector<uint32_t>{1, 5}));
  // Sides of 1 fall on entries 1 and 5, both of type 3, so no entry of type 0 matches.
  EXPECT_TRUE(walk(0, 1).empty());
}

TEST(TargetList, RandomReachesEveryEntryAndNothingWhenEmpty) {
  for (uint32_t count = 0; count <= 3; ++count) {
    auto list = std::make_unique<TargetList>();
    for (uint32_t i = 0; i < count; ++i) list->Add();
    TBRandom::Reset();
    std::set<uint32_t> seen;
    for (int draw = 0; draw < 200; ++draw) {
      campaign::Target* t = list->Random();
      if (count == 0) {
        EXPECT_EQ(t, nullptr);
        // Skips the null check below; the set stays empty and its size still equals the count of
        // 0.
        continue;
      }
      ASSERT_NE(t, nullptr);
      seen.insert(t->index);
    }
    EXPECT_EQ(seen.size(), count) << count << " entries";
  }
}

TEST(TargetList, StatesSurviveASaveAndALoad) {
  testsupport::TempFolder folder;
  writeTheatre(folder, 0, 5);
  testsupport::ScopedCurrentFolder here(folder.path());
  Built b;
  b.list->BuildFromLandmarks(*b.landmarks, 0, nullptr);
  for (uint32_t i = 0; i < 5; ++i) {
    // Sides become 3, 2, 1, 3, 2 against the file's 0, 1, 2, 3, 0, and states 100 to 104 replace
    // 0, so a load that did nothing would show.
    b.list->GetByIndex(i)->side = 3 - i % 3;
    b.list->GetByIndex(i)->state = 100 + i;
  }
  ASSERT_TRUE(b.list->SaveStates("camp.sta"));  // the folder is made
  Built again;
  EXPECT_TRUE(again.list->BuildFromLandmarks(*again.landmarks, 0, "camp.sta"));
  for (uint32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(again.list->GetByIndex(i)->side, 3 - i % 3);
    EXPECT_EQ(again.list->GetByIndex(i)->state, 100 + i);
  }
  EXPECT_FALSE(again.list->LoadStates("other.sta"));
  EXPECT_FALSE(again.list->SaveStates("../escape.sta"));
  EXPECT_FALSE(again.list->SaveStates(nullptr));
}

TEST(TargetList, BadStateFilesChangeNothing) {
  testsupport::TempFolder folder;
  writeTheatre(folder, 0, 3);
  // A state file starts with a four-byte count, low byte first, followed by records of 12 bytes
  // that begin with the landmark id.
  std::string oversized(4, '\0');
  oversized[0] = char(201);  // more records than a list holds
  folder.write("CAMPAIGN/big.sta", oversized + std::string(201 * 12, '\x01'));
  // Promises three records, 36 bytes, but holds 20: one whole record and part of a second.
  std::string truncated = std::string("\x03\0\0\0", 4) + std::string(20, '\x01');
  folder.write("CAMPAIGN/short.sta", truncated);
  // A record for an id the list does not have is skipped.
  std::string stray =
      std::string("\x01\0\0\0", 4) + std::string("\x09\0\0\0\x02\0\0\0\x07\0\0\0", 12);
  folder.write("CAMPAIGN/stray.sta", stray);
  testsupport::ScopedCurrentFolder here(folder.path());
  Built b;
  b.list->BuildFromLandmarks(*b.landmarks, 0, nullptr);
  EXPECT_FALSE(b.list->LoadStates("big.sta"));
  EXPECT_FALSE(b.list->LoadStates("short.sta"));
  // A skipped record is no failure, so the load still reports true.
  EXPECT_TRUE(b.list->LoadStates("stray.sta"));
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(b.list->GetByIndex(i)->side, i % 4);
    EXPECT_EQ(b.list->GetByIndex(i)->state, 0u);
  }
}

}  // namespace
