// The pieces a destroyed building or vehicle throws: made once at the destruction, they fall
// to rest on the ground about the wreck, burn and smoke there, and go after their time.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/world/TestEntities.h"
#include "tests/world/WeaponsWorld.h"
#include "world/damage/DamageableEntity.h"
#include "world/damage/GroundDebris.h"

namespace {

struct Wreck : DamageableEntity {
  explicit Wreck(uint32_t objectClass) : DamageableEntity(objectClass, 0, 0, 1) {}
};

class GroundDebrisTest : public WeaponsWorld {};

TEST_F(GroundDebrisTest, ADestroyedBuildingOrVehicleThrowsItsPiecesOnce) {
  struct Case {
    uint32_t objectClass;
    uint32_t pieces;
  };
  for (const Case& c :
       {Case{kClassBuildings, GroundDebris::kPiecesPerWreck},
        Case{kClassVehicles, GroundDebris::kPiecesPerWreck}, Case{kClassAirDefense, 0}}) {
    SCOPED_TRACE(c.objectClass);
    GroundDebris::deleteAll();
    Wreck w(c.objectClass);
    w.setPosition(Point3F(100.0f, 200.0f, 0.0f));
    w.setDamageFraction(0.5f, -1);
    EXPECT_EQ(count(kClassGroundDebris), 0u) << "damaged is not destroyed";
    w.destroy(-1);
    EXPECT_EQ(count(kClassGroundDebris), c.pieces);
    w.applyDamage(1.0f, nullptr, DamageableEntity::kDirectDamage);
    EXPECT_EQ(count(kClassGroundDebris), c.pieces) << "a wreck throws no more";
  }
}

TEST_F(GroundDebrisTest, PiecesFallToRestAboutTheWreckBurnAndGo) {
  FlatGround::install(10.0f);
  Wreck w(kClassBuildings);
  w.setPosition(Point3F(100.0f, 200.0f, 10.0f));
  w.destroy(-1);
  ASSERT_EQ(count(kClassGroundDebris), uint32_t(GroundDebris::kPiecesPerWreck));
  std::vector<Entity*> pieces = listOf(world, kClassGroundDebris);
  const float highest = [&] {
    float top = 0.0f;
    for (int i = 0; i < 20; ++i) {
      GroundDebris::updateAll(false, 0.05f);
      for (Entity* e : pieces) top = std::max(top, e->getPosition()->z);
    }
    return top;
  }();
  EXPECT_GT(highest, 12.5f) << "thrown up from 1.5 m above the wreck";
  for (int i = 0; i < 400; ++i) GroundDebris::updateAll(false, 0.05f);
  uint32_t smokes = count(kClassSmoke);
  for (Entity* e : pieces) {
    auto* piece = static_cast<GroundDebris*>(e);
    EXPECT_TRUE(piece->getBody().atRest);
    EXPECT_TRUE(piece->isBurning());
    const Point3F d = *piece->getPosition() - Point3F(100.0f, 200.0f, 10.0f);
    EXPECT_LT(std::hypot(d.x, d.y), 60.0f) << "about the wreck";
    EXPECT_GE(piece->getPosition()->z, 10.0f);
  }
  EXPECT_EQ(smokes, uint32_t(GroundDebris::kPiecesPerWreck)) << "a column each";
  FakeDisplays::queued = 0;
  GroundDebris::updateAll(true, 1.0f);  // paused: drawn, not stepped
  EXPECT_EQ(FakeDisplays::queued, GroundDebris::kPiecesPerWreck);
  // 21 s have gone by; the pieces go at 40.
  GroundDebris::updateAll(false, 18.0f);
  EXPECT_EQ(count(kClassGroundDebris), uint32_t(GroundDebris::kPiecesPerWreck));
  GroundDebris::updateAll(false, 1.5f);
  EXPECT_EQ(count(kClassGroundDebris), 0u);
}

TEST_F(GroundDebrisTest, WithoutADisplayAPieceStillFalls) {
  FakeDisplays::uninstall();
  GroundDebris* p = GroundDebris::create(Point3F(0, 0, 50), Point3F(0, 0, 0), Point3F(0, 0, 0));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 200; ++i) p->step(0.05f);
  EXPECT_TRUE(p->getBody().atRest);
  EXPECT_LT(p->getPosition()->z, 2.0f);
  GroundDebris::setWorld(nullptr);
  EXPECT_EQ(GroundDebris::create(Point3F(0, 0, 0), Point3F(0, 0, 0), Point3F(0, 0, 0)), nullptr);
  GroundDebris::setWorld(&world);
  FakeDisplays::install();
}

}  // namespace
