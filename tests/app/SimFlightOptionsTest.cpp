// The flight's own choices from the transfer block: a Fly Now flight takes
// its screen's toggles and skill, any other flight the defaults.

#include <gtest/gtest.h>

#include "app/rooms/SimFlightOptions.h"
#include "records/GameMode.h"
#include "records/TransData.h"

namespace {

TEST(SimFlightOptions, AFlyNowFlightTakesEachToggleOfItsBlock) {
  struct Case {
    uint32_t flag;
    bool prefs::FlightOptions::*field;
  };
  const Case cases[] = {
      {FlyNowUnlimitedAmmunition, &prefs::FlightOptions::unlimitedAmmunition},
      {FlyNowUnlimitedFuel, &prefs::FlightOptions::unlimitedFuel},
      {FlyNowNoBlackouts, &prefs::FlightOptions::noBlackouts},
      {FlyNowInvulnerable, &prefs::FlightOptions::invulnerable},
      {FlyNowEasyLandings, &prefs::FlightOptions::easyLandings},
      {FlyNowLabels, &prefs::FlightOptions::labels},
      {FlyNowOppositionAce, &prefs::FlightOptions::oppositionAce},
      {FlyNowGroundFire, &prefs::FlightOptions::groundFire},
  };
  TransData trans;
  trans.gameMode = records::kFlyNowGameMode;
  for (const Case& c : cases) {
    trans.flyNow.flags = FlyNowDogfight | c.flag;
    const prefs::FlightOptions on = flightOptionsOf(trans);
    EXPECT_TRUE(on.*c.field) << std::hex << c.flag;
    for (const Case& other : cases) {
      if (other.flag != c.flag) {
        EXPECT_FALSE(on.*other.field) << std::hex << other.flag;
      }
    }
  }
  trans.flyNow.oppositionPageValue = 4;
  EXPECT_EQ(flightOptionsOf(trans).oppositionSkill, 4);
  trans.flyNow.oppositionPageValue = 200;  // not a value of the page
  EXPECT_EQ(flightOptionsOf(trans).oppositionSkill, -1);
}

TEST(SimFlightOptions, AnyOtherFlightKeepsTheDefaults) {
  TransData trans;
  trans.gameMode = 3;  // a network game: its block is not its own
  trans.flyNow.flags = 0;
  trans.flyNow.oppositionPageValue = 5;
  const prefs::FlightOptions o = flightOptionsOf(trans);
  EXPECT_TRUE(o.groundFire);
  EXPECT_FALSE(o.labels);
  EXPECT_EQ(o.oppositionSkill, -1);
}

}  // namespace
