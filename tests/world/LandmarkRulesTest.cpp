#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "world/landmarks/LandmarkTypes.h"
#include "world/landmarks/SetDamageBlock.h"
#include "world/landmarks/SetMaintenance.h"

namespace {

TEST(LandmarkRules, ThresholdsByTypeAndDifficulty) {
  struct Case {
    uint8_t type;
    uint32_t difficulty;
    float threshold;
  };
  const Case cases[] = {
      {kLandmarkBridge, 0, 0.14f},
      {kLandmarkBridge, 2, 0.5f},
      {kLandmarkCity, 0, 0.89f},
      {kLandmarkCity, 2, 0.89f},
      {kLandmarkFactory, 1, 0.14f},
      {kLandmarkSupply, 0, 0.06f},
      {kLandmarkAerodrome, 1, 0.2f},
      {kLandmarkRailyard, 2, 0.14f},
      {kLandmarkAerodrome, 7, 0.5f},
      {7, 1, 0.0f},  // no row: destroyed at its first report
      {9, 2, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(landmarkDestroyedThreshold(c.type, c.difficulty), c.threshold)
        << int(c.type) << " at " << c.difficulty;
  EXPECT_STREQ(landmarkTypeName(kLandmarkRailyard), "Railyard");
  EXPECT_EQ(landmarkTypeName(6), nullptr);
}

TEST(LandmarkRules, ActivationRangesByType) {
  EXPECT_FLOAT_EQ(landmarkActivationRangeSq(0), 11265.408f * 11265.408f);
  EXPECT_FLOAT_EQ(landmarkActivationRangeSq(1), 16093.44f * 16093.44f);
  EXPECT_FLOAT_EQ(landmarkActivationRangeSq(4), 8046.72f * 8046.72f);
  EXPECT_FLOAT_EQ(landmarkActivationRangeSq(8), 4828.032f * 4828.032f);
  EXPECT_FLOAT_EQ(landmarkActivationRangeSq(34), 0.0f);  // the campaign's kinds never activate
}

TEST(LandmarkRules, TheDetailPreferenceAtHalfShowsLevelsZeroAndOne) {
  const int32_t limit = setDetailLimit(0.5f);
  EXPECT_EQ(limit, 1);
  EXPECT_EQ(setItemAction(false, 1, limit, 0.0f, 100.0f), SetAction::Spawn);
  EXPECT_EQ(setItemAction(false, 2, limit, 0.0f, 100.0f), SetAction::Keep);
  EXPECT_EQ(setItemAction(true, 3, limit, 0.0f, 100.0f), SetAction::Despawn);
}

TEST(LandmarkRules, NothingAppearsAtTheRangeNorGoesAtTheDropDistance) {
  const float r2 = 1000.0f * 1000.0f;
  EXPECT_EQ(setItemAction(false, 0, 0, r2, r2), SetAction::Keep);
  EXPECT_EQ(setItemAction(false, 0, 0, r2 * 0.999f, r2), SetAction::Spawn);
  EXPECT_EQ(setItemAction(true, 0, 0, 1.11f * r2, r2), SetAction::Keep);
  EXPECT_EQ(setItemAction(true, 0, 0, 1.11f * r2 * 1.001f, r2), SetAction::Despawn);
}

TEST(LandmarkRules, ASetsDamageBlockPacksUnpacksAndRefusesWhatDoesNotFit) {
  const std::vector<uint8_t> a = {1, 2, 3, 4}, c = {9, 8, 7, 6, 5};
  const std::vector<std::span<const uint8_t>> items = {a, {}, c};
  const std::vector<uint8_t> block = packSetDamageBlock(items, 0.25f);
  ASSERT_EQ(block.size(), 4 + 4 + 4 + 4 + 5 + 4u);
  std::vector<std::span<const uint8_t>> parts;
  float fraction = -1;
  ASSERT_TRUE(unpackSetDamageBlock(block, 3, parts, fraction));
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_TRUE(std::equal(parts[0].begin(), parts[0].end(), a.begin(), a.end()));
  EXPECT_TRUE(parts[1].empty());
  EXPECT_TRUE(std::equal(parts[2].begin(), parts[2].end(), c.begin(), c.end()));
  EXPECT_FLOAT_EQ(fraction, 0.25f);

  struct Bad {
    const char* why;
    std::vector<uint8_t> bytes;
    size_t items;
  };
  std::vector<uint8_t> overrun = block;
  overrun[8] = 200;  // the second item's size runs past the end
  std::vector<uint8_t> longer = block;
  longer.push_back(0);
  const Bad bad[] = {{"a size overruns the block", overrun, 3},
                     {"one item more than the block has", block, 4},
                     {"bytes left over", longer, 3},
                     {"cut short", std::vector<uint8_t>(block.begin(), block.end() - 1), 3},
                     {"empty", {}, 1}};
  for (const Bad& b : bad) {
    fraction = -1;
    EXPECT_FALSE(unpackSetDamageBlock(b.bytes, b.items, parts, fraction)) << b.why;
    EXPECT_TRUE(parts.empty()) << b.why;
    EXPECT_FLOAT_EQ(fraction, -1) << b.why;
  }
}

}  // namespace
