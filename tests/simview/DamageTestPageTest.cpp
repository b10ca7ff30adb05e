// The damage test page's work: which aircraft it reaches and what it sets.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "aircraft/damage/DamageableAircraft.h"
#include "aircraft/fm/FMAircraft.h"
#include "simview/menus/DamageTest.h"
#include "tests/aircraft/AircraftFixtures.h"
#include "world/entity/Entity.h"
#include "world/entity/ObjectClass.h"

namespace {

using simmenus::DamageTestTarget;

aircraft::DamageZoneDef zone(float strength) {
  aircraft::DamageZoneDef d;
  d.defined = d.hittable = true;
  d.strength = strength;
  d.lossFraction = 2.0f;  // never lost, so fractions read back as set
  d.hitFactor = 1.0f;
  for (float& t : d.thresholds) t = 2.0f;
  return d;
}

struct DamageTestPage : ::testing::Test {
  flighttest::QuietPreferences prefs;
  aircraft::DamageTable table;
  std::unique_ptr<aircraft::FMAircraft> fm =
      aircraft::FMAircraft::createFrom(flighttest::fighterParameters(), aircraft::FMCTable{}, 0);
  flighttest::BoxDisplay display;
  aircraft::DamageableAircraft plane{1, 0, 7};
  Entity building{kClassBuildings, 1, 0, 8};

  void SetUp() override {
    flighttest::BoxDisplay::parts = flighttest::fighterParts();
    aircraft::DamageableAircraft::setVulnerable(true);
    table.zones[2] = zone(100.0f);
    table.zones[20] = zone(40.0f);
    plane.initDamage(&display, fm.get(), &table);
  }
};

TEST_F(DamageTestPage, TheLevelIsSetOnADefinedPartOfTheChosenAircraft) {
  struct Row {
    DamageTestTarget target;
    bool viewAircraft;  // else the camera looks at a building
    int part, level;
    bool applied;
    float fraction;
  };
  const Row rows[] = {
      {DamageTestTarget::Viewed, true, 2, 3, true, 0.3f},
      {DamageTestTarget::Viewed, true, 20, 10, true, 1.0f},
      {DamageTestTarget::Viewed, true, 20, 0, true, 0.0f},
      {DamageTestTarget::Viewed, true, 2, 11, true, 0.0f},   // no level chosen: 0 %
      {DamageTestTarget::Viewed, true, 6, 5, false, 0.0f},   // a part the table lacks
      {DamageTestTarget::Viewed, true, 73, 5, false, 0.0f},  // past the last part
      {DamageTestTarget::Viewed, false, 2, 5, false, 0.0f},  // not an aircraft
      {DamageTestTarget::Player, true, 2, 5, false, 0.0f},   // no player in the flight
  };
  for (const Row& row : rows) {
    plane.repairAll();
    Entity* viewed = row.viewAircraft ? static_cast<Entity*>(&plane) : &building;
    aircraft::DamageableAircraft* target = simmenus::damageTestAircraft(row.target, viewed);
    EXPECT_EQ(simmenus::applyTestDamage(target, row.part, row.level), row.applied)
        << row.part << " " << row.level;
    if (row.part < aircraft::kZoneCount) {
      EXPECT_NEAR(plane.getZoneDamageFraction(row.part), row.fraction, 1e-6f) << row.part;
    }
  }
  EXPECT_EQ(simmenus::damageTestAircraft(DamageTestTarget::Viewed, nullptr), nullptr);
}

TEST_F(DamageTestPage, DestroyingEveryPartTakesOnlyThePartsTheAircraftHas) {
  EXPECT_EQ(simmenus::destroyEveryTestPart(&plane), 2);
  EXPECT_FLOAT_EQ(plane.getZoneDamageFraction(2), 1.0f);
  EXPECT_FLOAT_EQ(plane.getZoneDamageFraction(20), 1.0f);
  EXPECT_EQ(simmenus::destroyEveryTestPart(nullptr), 0);
}

TEST(DamageTestPageLists, ElevenLevelsOfFourCharactersAndSeventyThreeParts) {
  for (int level = 0; level < simmenus::kDamageTestLevels; ++level)
    EXPECT_EQ(std::string(simmenus::damageTestLevelLabel(level)).size(), 4u) << level;
  EXPECT_STREQ(simmenus::damageTestLevelLabel(0), "0%  ");
  EXPECT_STREQ(simmenus::damageTestLevelLabel(10), "100%");
  EXPECT_STREQ(simmenus::damageTestLevelLabel(11), "");
  EXPECT_STREQ(simmenus::damageTestPartName(0), "MDFrontFuse");
  EXPECT_STRNE(simmenus::damageTestPartName(70), "");
  EXPECT_STREQ(simmenus::damageTestPartName(71), "");
  EXPECT_STREQ(simmenus::damageTestPartName(72), "");
}

}  // namespace
