/*
 * Flies a plain aircraft entity across an aerodrome loaded from the landmark data and watches what
 * the guns do. Each frame moves the aircraft and the viewer, then updates landmarks, vehicles, air
 * defence and projectiles in that order, counting new shells on the way. The three tests share
 * this flight and vary the aircraft's side or the ground fire option. Hits are only recorded in a
 * map by entity, so the aircraft flies its whole course whatever strikes it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

#include "Core/code/ResourceStream.h"
#include "services/prefs/FlightOptions.h"
#include "services/prefs/Preferences.h"
#include "tests/support/TempFolder.h"
#include "tests/world/GroundWorld.h"
#include "world/airdefense/AirDefense.h"
#include "world/airdefense/FlakProjectiles.h"
#include "world/airdefense/FlakShells.h"
#include "world/display/Viewer.h"
#include "world/entity/ObjectClass.h"
#include "world/groundforces/GroundForce.h"
#include "world/groundforces/Vehicle.h"
#include "world/landmarks/Landmark.h"
#include "world/landmarks/LandmarkObjectSet.h"

namespace {

// An aircraft flying straight and level across the field, as a plain entity.
struct Crossing : Entity {
  // Starts 9000 metres before the field in x and 300 to one side. At 100 metres a second, a flight
  // of 180 s covers 18000 metres and ends as far beyond the field as it began before it.
  Crossing(uint8_t side, const Point3F& field, float height, float speed)
      : Entity(kClassAircraft, 0, 0, 0) {
    setSide(side);
    setPosition(Point3F(field.x - 9000.0f, field.y + 300.0f, field.z + height));
    setVelocity(Point3F(speed, 0.0f, 0.0f));
  }
  void fly(float dt) { setPosition(*getPosition() + getVelocity() * dt); }
};

// Kept outside the fixture because the object that fills it is static and its blast() is const.
// SetUp clears it, as aircraft on the stack of different tests can have the same address.
std::map<const Entity*, int> blasts;

// Theatre 2's default data: a hostile aircraft crossing a defended Axis
// aerodrome is fired at by its flak; a friendly one is never a target.
class DefendedAerodrome : public GroundWorld {
 protected:
  // A member and not a local, because the tests load their landmarks by a bare file name after
  // SetUp has returned.
  std::unique_ptr<testsupport::ScopedCurrentFolder> inGame;

  void SetUp() override {
    GroundWorld::SetUp();
    inGame = std::make_unique<testsupport::ScopedCurrentFolder>(testsupport::gameFolder());
    ResourceStream::resetLookup();
    blasts.clear();
    struct Targets : ProjectileTargets {
      bool isFlownHere(const Entity&) const override { return true; }
      // Counts the blast and reports it as taken without harming the entity.
      bool blast(Entity& e, float, const Point3F&, int32_t) const override {
        ++blasts[&e];
        return true;
      }
    };
    // Static, so that the pointer handed over stays valid after SetUp returns.
    static const Targets targets;
    setProjectileTargets(&targets);
  }
  void TearDown() override {
    GroundWorld::TearDown();
    inGame.reset();
  }
  Landmark* axisAerodrome() {
    // Takes the first landmark of type 0 on side 0, or gives null when there is none, which is why
    // the tests assert on the result before using its position.
    for (Landmark* l : Landmark::all())
      if (l->getType() == 0 && l->getSide() == 0) return l;
    return nullptr;
  }
  // Flies the aircraft for the given seconds; counts the shells made.
  int fly(Crossing& aircraft, float seconds, bool* targeted) {
    int shells = 0;
    const float dt = 0.05f;
    for (float t = 0; t < seconds; t += dt) {
      aircraft.fly(dt);
      // The viewer goes with the aircraft, so the field comes into the viewer's range during the
      // flight just as it comes into the guns' reach.
      world::setViewerPosition(*aircraft.getPosition());
      Landmark::updateAll(false, dt);
      Vehicle::updateAll(false, dt);
      // Taken right before the air defence update and compared right after it. Shells that end in
      // the projectile steps below do not lower the sum, and projectiles made in the vehicle
      // update above are not in it.
      const uint32_t before = count(kClassProjectiles);
      AirDefense::updateAll(false, dt);
      shells += int(count(kClassProjectiles) - before);
      Projectile::stepAll(dt);
      Projectile::updateAll(false, dt);
      // The flag is only ever set, never cleared: one frame with the aircraft as target is enough.
      // The caller must start it at false, or pass null to skip the search.
      if (targeted) {
        WorldIterator* it = world.acquireIterator();
        it->selectClass(kClassAirDefense);
        it->selectClass(kClassVehicles);
        for (Entity* e = it->first(); e; e = it->next()) {
          // Both classes are walked by one iterator, so the object class decides the cast.
          // Selecting a further class would need its own branch here.
          const Entity* target = e->getObjectClass() == kClassVehicles
                                     ? static_cast<Vehicle*>(e)->getTarget()
                                     : static_cast<AirDefense*>(e)->getTarget();
          if (target == &aircraft) *targeted = true;
        }
        world.releaseIterator(it);
      }
    }
    return shells;
  }
};

TEST_F(DefendedAerodrome, AHostileFlightCrossingItIsFiredAt) {
  ASSERT_TRUE(Landmark::loadAll("Lndmrks2.dat"));
  Landmark* field = axisAerodrome();
  ASSERT_NE(field, nullptr);
  Crossing enemy(2, *field->getPosition(), 1800.0f, 100.0f);
  world.add(&enemy);
  bool targeted = false;
  const int shells = fly(enemy, 180.0f, &targeted);
  EXPECT_TRUE(targeted);
  EXPECT_GT(shells, 10);
  // Targets are let go before the landmarks are released, and the aircraft leaves the world last.
  // It is on the stack, so removal is forced and cannot be refused over a remaining reference.
  Vehicle::releaseTargets();
  Landmark::releaseAll();
  world.remove(&enemy, true);
}

TEST_F(DefendedAerodrome, WithoutGroundFireItsGunsHoldTheirFire) {
  ASSERT_TRUE(Landmark::loadAll("Lndmrks2.dat"));
  Landmark* field = axisAerodrome();
  ASSERT_NE(field, nullptr);
  prefs::FlightOptions quiet;
  quiet.groundFire = false;  // a Fly Now flight with its toggle off
  prefs::setFlightOptions(quiet);
  Crossing enemy(2, *field->getPosition(), 1800.0f, 100.0f);
  world.add(&enemy);
  // Only the shells count here, so no target flag is passed: the test does not say whether a gun
  // may still pick a target.
  EXPECT_EQ(fly(enemy, 180.0f, nullptr), 0);
  EXPECT_EQ(blasts[&enemy], 0);
  // The options are not part of the fixture, so they are cleared here to keep ground fire from
  // staying off in later tests.
  prefs::clearFlightOptions();
  Vehicle::releaseTargets();
  Landmark::releaseAll();
  world.remove(&enemy, true);
}

TEST_F(DefendedAerodrome, AFriendlyFlightCrossingItIsNeverTakenAsATarget) {
  ASSERT_TRUE(Landmark::loadAll("Lndmrks2.dat"));
  Landmark* field = axisAerodrome();
  ASSERT_NE(field, nullptr);
  // Side 0 is the side axisAerodrome() looks for, so aircraft and guns are on the same side.
  // Height, speed and course equal those of the hostile flight, which leaves the side as the only
  // difference.
  Crossing friendly(0, *field->getPosition(), 1800.0f, 100.0f);
  world.add(&friendly);
  bool targeted = false;
  EXPECT_EQ(fly(friendly, 180.0f, &targeted), 0);
  EXPECT_FALSE(targeted);
  EXPECT_EQ(blasts[&friendly], 0);
  Landmark::releaseAll();
  world.remove(&friendly, true);
}

}  // namespace
