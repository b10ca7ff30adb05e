// The player's aircraft gets the cockpit object through the aircraft's
// cockpit factory, and the cockpit is the current one while it lives.

#include <gtest/gtest.h>

#include "aircraft/display/PlaneDisplay.h"
#include "aircraft/entity/Aircraft.h"
#include "simview/objects/CockpitFactory.h"
#include "simview/objects/TDCockpitObject.h"
#include "tests/aircraft/AircraftFixtures.h"
#include "tests/simview/SimviewTestSupport.h"

namespace {

struct PlayerCockpit : simviewtest::GameData {
  flighttest::AircraftWorld world;

  void TearDown() override {
    aircraft::Aircraft::deleteAll();
    aircraft::setCockpitDisplayFactory(nullptr);
    simviewtest::GameData::TearDown();
  }
};

TEST_F(PlayerCockpit, ThePlayersAircraftMakesTheCurrentCockpitAndItsRemovalEndsIt) {
  TDPlaneObject::registerWithAircraft();
  registerCockpitWithAircraft();
  auto* player =
      new aircraft::Aircraft(1, 0, 1, aircraft::kLocalPlayer, 0, nullptr, true, 1, {}, nullptr);
  ASSERT_TRUE(player->initialize(Point3F(0, 0, 1000), Point3F(0, 0, 0), 200.0f, 1));
  ASSERT_NE(TDCockpitObject::current(), nullptr);
  EXPECT_NE(static_cast<aircraft::PlaneDisplay*>(TDCockpitObject::current()),
            player->getPlaneObject());
  player->remove(true);
  EXPECT_EQ(TDCockpitObject::current(), nullptr);
}

}  // namespace
