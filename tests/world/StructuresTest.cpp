#include <gtest/gtest.h>

#include <memory>

#include "tests/world/WeaponsWorld.h"
#include "world/display/Viewer.h"
#include "world/structures/Brigade.h"
#include "world/structures/Building.h"
#include "world/structures/Company.h"

namespace {

TEST(BuildingShapes, EachTypeHasItsShapeAndTypesPast59None) {
  EXPECT_STREQ(Building::shapeName(12), "building01-01.qzs");
  EXPECT_STREQ(Building::shapeName(59), "landstrip.qzs");
  EXPECT_STREQ(Building::shapeName(6), "FuelTwr.QZS");
  EXPECT_STREQ(Building::shapeName(32), "PYDlarge.qzs");
  EXPECT_EQ(Building::shapeName(60), nullptr);
}

class Structures : public WeaponsWorld {
 protected:
  void SetUp() override {
    WeaponsWorld::SetUp();
    Building::setWorld(&world);
    Company::setWorld(&world);
  }
  void TearDown() override {
    Building::deleteAll();
    Company::deleteAll();
    Building::setWorld(nullptr);
    Company::setWorld(nullptr);
    Company::setSetMaker(nullptr);
    world::clearViewer();
    WeaponsWorld::TearDown();
  }
};

TEST_F(Structures, AHitBuildingRaisesItsChainsAlertAndOutOfRangeNothingRuns) {
  auto* top = new Building(0, 0, 1);
  auto* house = new Building(0, 0, 2);
  house->setParent(top);
  Building::updateAll(false, 0.05f);
  EXPECT_EQ(FakeDisplays::shapesMade, 2);
  house->applyDamage(0.1f, nullptr, DamageableEntity::kDirectDamage);
  ASSERT_TRUE(house->wasHit());
  Building::updateAll(false, 0.05f);
  EXPECT_GT(house->getReactionTimer(), 0.0f);  // alarmed: reacting
  EXPECT_FALSE(house->wasHit());
  world::setViewerPosition(Point3F(2.0e6f, 0.0f, 0.0f));
  house->applyDamage(0.1f, nullptr, DamageableEntity::kDirectDamage);
  FakeDisplays::queued = 0;
  Building::updateAll(false, 0.05f);
  EXPECT_TRUE(house->wasHit());  // out of range: not updated
  EXPECT_EQ(FakeDisplays::queued, 0);
}

struct FakeSet : CompanyObjectSet {
  static inline int made = 0;
  static inline float applied = -1.0f;
  float fraction = 0.0f;
  void maintain(float, float, float) override {}
  std::unique_ptr<DamageStateBlob> damageState() override {
    return DamageStateBlob::ofFloat(fraction);
  }
  void applyDamageState(const DamageStateBlob& state) override {
    state.readFloat(fraction);
    applied = fraction;
  }
  float damageFraction() const override { return fraction; }
  void release() override {}
};

TEST_F(Structures, ACompanyCannotBeHitAndTakesItsMembersDamage) {
  FakeSet::made = 0;
  Company::setSetMaker([](Company&) -> std::unique_ptr<CompanyObjectSet> {
    ++FakeSet::made;
    return std::make_unique<FakeSet>();
  });
  auto* company = new Company(0, 0, 3);
  EXPECT_FALSE(company->segmentHitShape(Point3F(0, 0, 0), Point3F(0, 10, 0), 0.05f, 1.0f, 0));
  EXPECT_FALSE(company->applyBlast(1.0e6f, *company->getPosition(), nullptr));
  EXPECT_EQ(company->getDamageState(), nullptr);  // no set yet: no damage
  auto state = DamageStateBlob::ofFloat(0.6f);
  company->setDamageState(state.get());  // before any update: the set is made first
  EXPECT_EQ(FakeSet::made, 1);
  EXPECT_FLOAT_EQ(FakeSet::applied, 0.6f);
  EXPECT_FLOAT_EQ(company->damageFraction(), 0.6f);
  EXPECT_EQ(company->getCondition(), 2);
  Company::updateAll(false, 0.05f);
  EXPECT_EQ(FakeSet::made, 1);
}

TEST_F(Structures, BrigadesAreWalkedAndNoneIsFound) {
  Brigade::setWorld(&world);
  Brigade::updateAll(false, 0.05f);
  EXPECT_EQ(Brigade::walkCount(), 0u);
  Brigade::deleteAll();
  Brigade::releaseWorld();
}

}  // namespace
