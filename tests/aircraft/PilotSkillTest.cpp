#include <gtest/gtest.h>

#include <memory>

#include "aircraft/ai/AIPilot.h"
#include "aircraft/ai/AITable.h"
#include "aircraft/ai/PilotSkill.h"
#include "aircraft/entity/Aircraft.h"
#include "tests/aircraft/AircraftFixtures.h"

namespace {

using namespace aircraft;

// Keeps the orientation the pilot sets.
struct OrientationControl : ObjectControl {
  float heading = 0.0f, pitch = 0.0f;
  void setPosition(const Point3F&) override {}
  void setOrientation(float h, float p, float) override { heading = h, pitch = p; }
  void setAileron(float) override {}
  void setElevator(float) override {}
  void setRudder(float) override {}
  void setThrottle(float) override {}
  void setTrigger(uint32_t, bool) override {}
  void setEngine(bool) override {}
  void setGear(bool) override {}
  void setSpeed(float) override {}
};

// What one step of the fight does with the aim a little off to the right
// and above: the turn toward the aim point, and how long the chosen tactic
// is flown.
struct Step {
  float headingTurn, pitchTurn, tacticSeconds;
};

Step fightOneStep(float skill) {
  const AITable table{};
  setAITable(&table);
  auto c = std::make_unique<OrientationControl>();
  OrientationControl& control = *c;
  AIPilot pilot({}, std::make_unique<AircraftSensor>(nullptr), std::move(c));
  pilot.setSkill(skill);
  SensorValues& v = pilot.sensed();
  v.aimAzimuth = 2.0f, v.aimElevation = 1.0f, v.slantRange = 600.0f;
  AirCombatGoal goal(pilot, 0.8f);
  constexpr float kStep = 0.05f;
  goal.execute(kStep);
  setAITable(nullptr);
  return {control.heading - v.heading, control.pitch - v.pitch, goal.tacticTimer + kStep};
}

// An ace's hand brings the nose onto the aim twice as fast as a novice's,
// and he reads the fight anew in half the time; between them in proportion.
TEST(PilotSkill, AnAceTurnsOntoTheAimAndReadsTheFightSoonerThanANovice) {
  const Step novice = fightOneStep(0.0f), middling = fightOneStep(0.5f), ace = fightOneStep(1.0f);
  EXPECT_GT(novice.headingTurn, 0.0f);
  EXPECT_GT(novice.pitchTurn, 0.0f);
  EXPECT_FLOAT_EQ(ace.headingTurn, 2.0f * novice.headingTurn);
  EXPECT_FLOAT_EQ(ace.pitchTurn, 2.0f * novice.pitchTurn);
  EXPECT_FLOAT_EQ(middling.headingTurn, 1.5f * novice.headingTurn);
  EXPECT_FLOAT_EQ(novice.tacticSeconds, 10.0f);
  EXPECT_FLOAT_EQ(ace.tacticSeconds, 5.0f);
  EXPECT_FLOAT_EQ(middling.tacticSeconds, 7.5f);
}

// The computer's pilot of an aircraft flies with his record's fighter
// skill: the points of attributes 0 and 1 against the shell's ceiling; the
// other attributes are not his fighting.
TEST(PilotSkill, TheAircraftsPilotFliesWithHisRecordsFighterSkill) {
  flighttest::AircraftWorld world;
  const struct {
    float first, second, bombing;
    float skill;
  } cases[] = {{0, 0, 98, 0.0f},
               {KVShell::kAttributeCeiling, KVShell::kAttributeCeiling, 0, 1.0f},
               {49, 0, 0, 0.25f}};
  for (uint16_t k = 0; k < 3; ++k) {
    KVShell::Pilot& record = world.pilots[k];
    record.attributes[0].points = cases[k].first;
    record.attributes[1].points = cases[k].second;
    record.attributes[2].points = record.attributes[5].points = cases[k].bombing;
    Aircraft* a = world.make(1, uint16_t(k + 1), 0, Point3F(1000.0f * k, 0, 1500), 250.0f);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->getAIPilot(), nullptr);
    EXPECT_FLOAT_EQ(a->getAIPilot()->skill(), cases[k].skill) << k;
  }
  EXPECT_EQ(fighterSkill(nullptr), 0.0f);  // no record: a novice
}

}  // namespace
