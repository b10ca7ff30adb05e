/*
 * Puts ground objects through direct hits, rifle rounds, blasts, received messages and saved
 * states, then reads back their damage, condition and fire timer. The fixture loads the object
 * type table that gives each target its strength, so the tests scale damage by getStrength() and
 * not by fixed amounts. Fires and explosions land in the fixture's world, where they are counted
 * by class. The last two groups need neither table nor world: they check the byte form of a damage
 * state and the factors by target kind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Core/code/ResourceStream.h"
#include "tests/support/TempFolder.h"
#include "tests/world/WeaponsWorld.h"
#include "world/damage/ATOTarget.h"
#include "world/damage/DamageableEntity.h"
#include "world/tables/ObjectTypeTable.h"

namespace {

// The using lines make setDisplay and setMobile callable from the tests. The default id of 1
// matters only where no message has to find the target by id.
struct Target : DamageableEntity {
  Target(uint32_t objectClass, uint8_t type, uint32_t id = 1)
      : DamageableEntity(objectClass, type, 0, id) {}
  using DamageableEntity::setDisplay;
  using DamageableEntity::setMobile;
};

// Stands at the top of a parent chain and only counts the calls it gets. Its overrides do nothing
// else, so the counters show exactly how often a target reported upwards.
struct Landmark : ATOTarget {
  Landmark() : ATOTarget(kClassLandmarks, 0, 0, 9) {}
  void checkRestored() override { ++restored; }
  void checkDestroyed(DamageableEntity*) override { ++told; }
  int restored = 0;
  int told = 0;
};

// The game's own object type table.
class Damageable : public WeaponsWorld {
 protected:
  void SetUp() override {
    WeaponsWorld::SetUp();
    // A local object, so the game folder is current only during SetUp. The table has to be fully
    // read by the time SetUp returns.
    testsupport::ScopedCurrentFolder inGame(testsupport::gameFolder());
    ResourceStream::resetLookup();
    // A fatal failure here makes gtest skip the test body, so no test runs with strengths from a
    // missing table.
    ASSERT_TRUE(ObjectTypeTable::loadFrom("data\\OBJDAT.DAT"));
  }
  void TearDown() override {
    ObjectTypeTable::free();
    ResourceStream::resetLookup();
    WeaponsWorld::TearDown();
  }
  static constexpr uint8_t kFuelTower = 6;  // a flammable building of strength 200
  static constexpr uint8_t kLorry = 2;
  static constexpr uint8_t kLargeBuilding = 8;
};

TEST_F(Damageable, TheConditionFollowsTheFractionAndDamageStopsAtTheStrength) {
  Target t(kClassBuildings, 0);
  const float strength = t.getStrength();
  struct Case {
    float fraction;
    uint8_t condition;
  };
  // Each limit belongs to the lower condition: exactly 0.25 is still condition 0 and 0.26 is 1,
  // exactly 0.75 is still 2 and 0.76 is 3.
  for (const Case& c :
       {Case{0.25f, 0}, Case{0.26f, 1}, Case{0.5f, 1}, Case{0.75f, 2}, Case{0.76f, 3}}) {
    t.setDamageFraction(c.fraction, -1);
    EXPECT_EQ(t.getCondition(), c.condition) << c.fraction;
  }
  // Five times the strength on top of the 0.76 already there: the sum is cut to the strength
  // itself, so the fraction cannot pass 1.
  t.applyDamage(strength * 5.0f, nullptr, DamageableEntity::kDirectDamage);
  EXPECT_FLOAT_EQ(t.getDamage(), strength);
  EXPECT_EQ(t.getCondition(), 3);
}

TEST_F(Damageable, AFirstHitToAThirdLightsOneFireAndASecondWhileItBurnsNone) {
  Target t(kClassBuildings, kFuelTower);
  ASSERT_TRUE(t.isFlammable());
  // With a strength of 200 this is 60 points. The timer of 45 s here and of 90 s after a hit of
  // 0.6 in the next test both come to 150 s times the fraction.
  t.applyDamage(t.getStrength() * 0.3f, nullptr, 0);
  EXPECT_FLOAT_EQ(t.getFireTimer(), 45.0f);
  EXPECT_EQ(count(kClassFire), 1u);
  // The total is now 0.4, above the level that lit the first fire, but the timer is still running
  // and so no second fire is made.
  t.applyDamage(t.getStrength() * 0.1f, nullptr, 0);
  EXPECT_EQ(count(kClassFire), 1u);
  Fire::updateAll(false, 0.05f);  // a fire never shows: gone at its first update
  EXPECT_EQ(count(kClassFire), 0u);
}

TEST_F(Damageable, ABurningObjectIsHeldAtNinetyPercentUntilItsFireIsOut) {
  Target t(kClassBuildings, kFuelTower);
  const float strength = t.getStrength();
  t.applyDamage(strength * 0.6f, nullptr, 0);
  EXPECT_FLOAT_EQ(t.getFireTimer(), 90.0f);
  // 0.6 and 0.4 would make the full strength, but while the fire timer runs the fraction is held
  // at 0.9. The same hit again changes nothing.
  t.applyDamage(strength * 0.4f, nullptr, 0);
  EXPECT_FLOAT_EQ(t.damageFraction(), 0.9f);
  t.applyDamage(strength * 0.4f, nullptr, 0);
  EXPECT_FLOAT_EQ(t.damageFraction(), 0.9f);
  // 1801 steps of 0.05 s are 90.05 s, one step more than the timer's 90 s, so rounding in the
  // countdown cannot leave a remainder.
  for (int i = 0; i < 1801; ++i) t.update(0.05f);
  EXPECT_FLOAT_EQ(t.getFireTimer(), 0.0f);
  // With the timer at 0 the hold is off: 0.9 and 0.4 make 1.3, which is cut to 1.0 and gives
  // condition 3.
  t.applyDamage(strength * 0.4f, nullptr, 0);
  EXPECT_FLOAT_EQ(t.damageFraction(), 1.0f);
  EXPECT_EQ(t.getCondition(), 3);
}

TEST_F(Damageable, AnIncendiaryHitSetsAFixedObjectAlightAndAMobileOneSparks) {
  const Point3F at(0.0f, 0.0f, 1.0f);
  Target fixed(kClassBuildings, kFuelTower);
  // 0.01 points of 200 are far too few to light a fire by the damaged fraction, so the fire comes
  // from the kind of hit alone.
  fixed.applyDamage(0.01f, &at, DamageableEntity::kIncendiaryKind);
  EXPECT_EQ(count(kClassFire), 1u);
  EXPECT_EQ(count(kClassExplosions), 0u);
  Target mobile(kClassVehicles, kLorry);
  mobile.setMobile(true);
  mobile.applyDamage(0.01f, &at, DamageableEntity::kIncendiaryKind);
  // The one fire is still that of the fixed target, as both targets share a world. The mobile one
  // added an explosion instead.
  EXPECT_EQ(count(kClassFire), 1u);
  EXPECT_EQ(count(kClassExplosions), 1u);
}

TEST_F(Damageable, AHundredRifleRoundsSetALorryBurning) {
  Target lorry(kClassVehicles, kLorry);
  lorry.setMobile(true);
  FakeDisplays::Shape shape;
  lorry.setDisplay(&shape);
  // Makes the fake shape report a hit for the line, so the result rests on the damage per round
  // and not on geometry.
  FakeDisplays::lineHits = true;
  constexpr float kRifleRound = 0.0113f;  // kg
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(lorry.segmentHitShape(Point3F(0, 0, 0), Point3F(0, 10, 0), 0.05f, kRifleRound, 0));
  }
  // Condition 1 means that the hundred rounds, 1.13 kg in all, took more than a quarter of the
  // strength.
  EXPECT_GE(lorry.getCondition(), 1);
  EXPECT_GT(lorry.getFireTimer(), 0.0f);
  // The shape is declared after the lorry and so destroyed before it. Detaching it keeps the lorry
  // from holding a pointer to a dead shape.
  lorry.setDisplay(nullptr);
}

TEST_F(Damageable, A250KgBombDestroysALargeBuildingAt15MetresAndSparesItAt150) {
  constexpr float kBombEnergy = 270.0f;
  Target near(kClassBuildings, kLargeBuilding), far(kClassBuildings, kLargeBuilding);
  near.setPosition(Point3F(0.0f, 0.0f, 0.0f));
  far.setPosition(Point3F(1000.0f, 0.0f, 0.0f));
  EXPECT_TRUE(near.applyBlast(kBombEnergy, Point3F(15.0f, 0.0f, 1.0f), nullptr));
  EXPECT_EQ(near.getCondition(), 3);
  // The blast is at x 1150 and the target at x 1000, which gives the 150 metres. A false result
  // goes with no damage at all.
  EXPECT_FALSE(far.applyBlast(kBombEnergy, Point3F(1150.0f, 0.0f, 1.0f), nullptr));
  EXPECT_FLOAT_EQ(far.getDamage(), 0.0f);
}

TEST_F(Damageable, AnObjectWithoutATypeRowTakesNoBlast) {
  // Freed before the target is made, so its type index is -1. TearDown calls free() again, which
  // therefore has to work without a table.
  ObjectTypeTable::free();
  Target t(kClassBuildings, 0);
  EXPECT_EQ(t.getTypeIndex(), -1);
  EXPECT_FALSE(t.applyBlast(1.0e6f, Point3F(0.0f, 0.0f, 1.0f), nullptr));
  EXPECT_FLOAT_EQ(t.getDamage(), 0.0f);
}

TEST_F(Damageable, TheChainTopIsToldOfChangesAndAReceivedZeroMakesItCheckRestoration) {
  // Declared before the target, so it outlives the child that points to it as its parent.
  Landmark top;
  Target t(kClassBuildings, 0, 77);
  t.setParent(&top);
  t.applyDamage(t.getStrength() * 0.4f, nullptr, DamageableEntity::kDirectDamage);
  EXPECT_EQ(top.told, 1);  // single player: nothing sent, the chain top told all the same
  t.applyDamage(t.getStrength() * 0.01f, nullptr, DamageableEntity::kDirectDamage);
  EXPECT_EQ(top.told, 1);  // too small a change to report
  uint8_t message[16] = {};
  const float zero = 0.0f;
  const uint32_t id = 77;
  // The message holds the fraction at byte 6, the target's id at 10 and its class at 14. memcpy is
  // used because byte 6 need not be aligned for a float.
  std::memcpy(message + 6, &zero, 4);
  std::memcpy(message + 10, &id, 4);
  message[14] = kClassBuildings;
  message[15] = 0;
  EXPECT_TRUE(DamageableEntity::receiveTargetDamage(&world, message, sizeof message, -1));
  EXPECT_FLOAT_EQ(t.getDamage(), 0.0f);
  EXPECT_EQ(top.restored, 1);
}

TEST_F(Damageable, AReceivedFractionIsClampedAndANonNumberOrShortMessageRefused) {
  Target t(kClassBuildings, 0, 5);
  uint8_t message[16] = {};
  const uint32_t id = 5;
  std::memcpy(message + 10, &id, 4);
  message[14] = kClassBuildings;
  // Rewrites only the fraction and passes the size on, so the cases differ in just these two. The
  // closing 3 is the shooter that getLastShooter() gives back later.
  const auto send = [&](float fraction, size_t size) {
    std::memcpy(message + 6, &fraction, 4);
    return DamageableEntity::receiveTargetDamage(&world, message, size, 3);
  };
  // Ordered comparisons with a NaN are false, so a clamp alone would not be sure to stop it. It
  // has to be refused before it reaches the damage.
  EXPECT_FALSE(send(std::numeric_limits<float>::quiet_NaN(), 16));
  EXPECT_FALSE(send(0.5f, 15));
  EXPECT_FLOAT_EQ(t.getDamage(), 0.0f);
  EXPECT_TRUE(send(7.0f, 16));
  EXPECT_FLOAT_EQ(t.damageFraction(), 1.0f);
  EXPECT_EQ(t.getLastShooter(), 3);
  message[14] = kClassAircraft;  // not a ground object: never taken for one
  EXPECT_FALSE(send(0.5f, 16));
}

TEST_F(Damageable, ADamageStateOfAnyOtherSizeThanFourBytesIsIgnored) {
  Target t(kClassBuildings, 0);
  // An undamaged target has no state to save and returns null, so callers must check before they
  // read it.
  EXPECT_EQ(t.getDamageState(), nullptr);
  auto wrong = DamageStateBlob::make(8);
  t.setDamageState(wrong.get());
  t.setDamageState(nullptr);
  EXPECT_FLOAT_EQ(t.getDamage(), 0.0f);
  auto half = DamageStateBlob::ofFloat(0.5f);
  t.setDamageState(half.get());
  EXPECT_FLOAT_EQ(t.damageFraction(), 0.5f);
  // Restoring a state also raises the highest damage to the restored level, so the two agree
  // afterwards.
  EXPECT_FLOAT_EQ(t.getHighestDamage(), t.getDamage());
  auto back = t.getDamageState();
  float fraction = 0.0f;
  ASSERT_TRUE(back && back->readFloat(fraction));
  EXPECT_FLOAT_EQ(fraction, 0.5f);
}

TEST(DamageStateBlobs, ABlobReadsBackAndAnOverlongSizeIsRefused) {
  auto blob = DamageStateBlob::ofFloat(0.25f);
  std::vector<uint8_t> bytes;
  blob->writeTo(bytes);
  // Eight bytes for a four-byte float: the written form carries four more bytes than its content.
  ASSERT_EQ(bytes.size(), 8u);
  size_t used = 0;
  auto back = DamageStateBlob::readFrom(bytes.data(), bytes.size(), used);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(used, 8u);
  // One byte short, the blob is refused whole. The count of used bytes goes from the earlier 8
  // back to 0, so a caller does not move on past data it never got.
  EXPECT_FALSE(DamageStateBlob::readFrom(bytes.data(), bytes.size() - 1, used));
  EXPECT_EQ(used, 0u);
}

TEST(TargetKinds, KindFactorsGiveTheTargetsRanges) {
  EXPECT_FLOAT_EQ(ATOTarget::kindFactor(kClassLandmarks, 0), 0.8f);
  EXPECT_FLOAT_EQ(ATOTarget::kindFactor(kClassLandmarks, 9), 0.5f);
  EXPECT_FLOAT_EQ(ATOTarget::kindFactor(kClassBrigades, 0), 0.7f);  // a brigade is kind 6
  EXPECT_FLOAT_EQ(ATOTarget::kindFactor(kClassLandmarks, 8), 0.0f);
}

}  // namespace
