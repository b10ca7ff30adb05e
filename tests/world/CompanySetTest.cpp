// A company in a landmark's object set: it has members of its own, brought
// in by its own set, and answers for their damage.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/world/GroundWorld.h"
#include "tests/world/ObjectSetBytes.h"
#include "world/entity/ObjectClass.h"
#include "world/structures/Company.h"

namespace {

class CompanySet : public GroundWorld {
 protected:
  testsupport::TempFolder folder;
  std::unique_ptr<testsupport::ScopedCurrentFolder> inFolder;

  void SetUp() override {
    GroundWorld::SetUp();
    Company::setWorld(&world);
    inFolder = std::make_unique<testsupport::ScopedCurrentFolder>(folder.path());
    // A supply dump of sheds with a company beside it (the dump stands well
    // below its destroyed threshold); the company's two lorries.
    std::vector<SetItem> dump(8, SetItem{9, 50, 0, 0, 0, 0, 0, 0});
    dump.push_back({19, 0, 0, 100, 0, 0, 0, 0});
    folder.write("LO020200.DAT", objectSetBytes(dump));
    folder.write("LO130000.DAT",
                 objectSetBytes({{6, 2, 0, 0, 0, 0, 0, 0}, {6, 2, 0, 0, 30, 0, 0, 0}}));
    world::setViewerPosition({1000.0f, 2000.0f, 100.0f});
  }
  void TearDown() override {
    Landmark::releaseAll();
    Company::deleteAll();
    Company::setWorld(nullptr);
    GroundWorld::TearDown();
    inFolder.reset();
  }
  static LandmarkRecord dump() {
    LandmarkRecord r{};
    r.id = 5;
    r.type = 2;
    r.x = 1000.0f;
    r.y = 2000.0f;
    return r;
  }
  void frame(Landmark& landmark) {
    landmark.update(0.05f);
    Company::updateAll(false, 0.05f);
  }
};

TEST_F(CompanySet, TheCompanyBringsInItsMembersAndAnswersForTheirDamage) {
  Landmark landmark(dump());
  frame(landmark);
  ASSERT_EQ(count(kClassCompanies), 1u);
  auto* company = static_cast<Company*>(world.getClassHead(kClassCompanies));
  EXPECT_TRUE(company->hasObjectSet());
  ASSERT_EQ(count(kClassVehicles), 2u);
  auto* lorry = static_cast<DamageableEntity*>(world.getClassHead(kClassVehicles));
  lorry->applyDamage(lorry->getStrength() * 0.2f, nullptr, 0);
  ASSERT_NE(company->getDamageState(), nullptr);
  EXPECT_NEAR(company->damageFraction(), 0.1f, 1e-5f);  // a fifth of one of two

  // Far away the landmark drops the company, and the company its lorries.
  const float range = std::sqrt(landmark.getActivationRangeSq());
  world::setViewerPosition({1000.0f + range * 1.2f, 2000.0f, 0.0f});
  frame(landmark);
  EXPECT_EQ(count(kClassCompanies), 0u);
  EXPECT_EQ(count(kClassVehicles), 0u);

  // Back near, the company returns with the damage its members had.
  world::setViewerPosition({1000.0f, 2000.0f, 100.0f});
  frame(landmark);
  ASSERT_EQ(count(kClassCompanies), 1u);
  company = static_cast<Company*>(world.getClassHead(kClassCompanies));
  frame(landmark);
  ASSERT_EQ(count(kClassVehicles), 2u);
  ASSERT_NE(company->getDamageState(), nullptr);
  EXPECT_NEAR(company->damageFraction(), 0.1f, 1e-5f);
}

}  // namespace
