// A Fly Now flight's own toggles: each changes what the flight does, for
// that flight only, and none of them touches the user's preferences.

#include <gtest/gtest.h>

#include "aircraft/fm/FMAircraft.h"
#include "services/prefs/FlightOptions.h"
#include "tests/aircraft/AircraftFixtures.h"

namespace {

using aircraft::Aircraft;

struct FlightOptionsTest : ::testing::Test {
  flighttest::AircraftWorld world;
  aircraft::DamageTable table = flighttest::boxDamageTable(20.0f);
  Aircraft* plane = nullptr;

  void TearDown() override { prefs::clearFlightOptions(); }

  void make() {
    plane = new Aircraft(1, 0, 1, aircraft::kLocalPlayer, 0, nullptr, false, 1, {}, nullptr);
    ASSERT_TRUE(plane->initialize(Point3F(0.0f, 0.0f, 1.5f), Point3F(0, 0, 0), 0.0f, 1));
    plane->initDamage(plane->getPlaneObject(), plane->getFlightModel(), &table);
  }
  // Sinking onto the ground at `sink` m/s, level, for one step; the damage
  // its wheels took.
  float touchDown(float sink) {
    aircraft::FMState& s = plane->getFlightModel()->state();
    s.heading = s.pitch = s.bank = 0.0f;
    plane->getFlightModel()->refreshRotations();
    s.velocity = Point3F(0.0f, 0.0f, -sink);
    s.position = Point3F(0.0f, 0.0f, 1.2f);
    plane->setPosition(s.position);
    plane->physicsStep(0.05f);
    float damage = 0.0f;
    for (int wheel : {11, 17, 22}) damage += plane->getZoneDamageFraction(wheel);
    return damage;
  }
};

TEST_F(FlightOptionsTest, EachToggleChangesItsReaderAndNoPreference) {
  setPreferenceUInt32(PREF_G_EFFECTS, 1);
  uint32_t before[4];
  for (int i = 0; i < 4; ++i)
    before[i] = getPreferenceUInt32(GAMEPREFERENCE(PREF_INVULNERABLE + i));
  struct Case {
    const char* name;
    void (*set)(prefs::FlightOptions&);
    bool (*reader)();
  };
  const Case cases[] = {
      {"Unlimited ammunition", [](prefs::FlightOptions& o) { o.unlimitedAmmunition = true; },
       [] { return prefs::ammunitionLimitedInFlight(); }},
      {"Unlimited fuel", [](prefs::FlightOptions& o) { o.unlimitedFuel = true; },
       [] { return prefs::playerBurnsFuelInFlight(); }},
      {"No blackouts", [](prefs::FlightOptions& o) { o.noBlackouts = true; },
       [] { return prefs::pilotGEffectsInFlight(); }},
      {"Invulnerable", [](prefs::FlightOptions& o) { o.invulnerable = true; },
       [] { return !prefs::invulnerableInFlight(); }},
  };
  for (const Case& c : cases) {
    prefs::clearFlightOptions();
    EXPECT_TRUE(c.reader()) << c.name << " without the toggle";
    prefs::FlightOptions o;
    c.set(o);
    prefs::setFlightOptions(o);
    EXPECT_FALSE(c.reader()) << c.name;
  }
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(getPreferenceUInt32(GAMEPREFERENCE(PREF_INVULNERABLE + i)), before[i]);
}

TEST_F(FlightOptionsTest, NoBlackoutsSparesThePilotButNotTheAirframe) {
  setPreferenceUInt32(PREF_G_EFFECTS, 1);
  prefs::FlightOptions o;
  o.noBlackouts = true;
  prefs::setFlightOptions(o);
  make();
  EXPECT_FALSE(Aircraft::pilotGEffects());
  EXPECT_TRUE(Aircraft::gEffects()) << "the airframe's stress stays";
  prefs::clearFlightOptions();
  delete plane;
  make();  // the next flight's player feels the g again
  EXPECT_TRUE(Aircraft::pilotGEffects());
}

TEST_F(FlightOptionsTest, AnInvulnerablePlayerTakesNoHarm) {
  prefs::FlightOptions o;
  o.invulnerable = true;
  prefs::setFlightOptions(o);
  make();
  EXPECT_FALSE(Aircraft::isVulnerable());
  EXPECT_FALSE(plane->applyZoneDamage(0, 15.0f));
  EXPECT_EQ(getPreferenceUInt32(PREF_INVULNERABLE), 0u);
}

TEST_F(FlightOptionsTest, EasyLandingsForgiveAFirmTouchdownWithinTwiceTheGearsLimit) {
  for (int wheel : {11, 17, 22}) table.zones[wheel].armourFraction = 0.1f;  // stops 2 of 20
  make();
  // 2 m/s down scrapes each wheel by about 2.6: past what the armour stops.
  EXPECT_GT(touchDown(2.0f), 0.0f) << "the normal rules";
  prefs::FlightOptions o;
  o.easyLandings = true;
  prefs::setFlightOptions(o);
  delete plane;
  make();
  EXPECT_EQ(touchDown(2.0f), 0.0f) << "within twice the limit";
  delete plane;
  make();
  EXPECT_GT(touchDown(5.0f), 0.0f) << "beyond twice the limit the landing still harms";
}

}  // namespace
