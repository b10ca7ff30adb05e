#include <gtest/gtest.h>

#include "Core/code/ResourceStream.h"
#include "aircraft/fm/FMAircraft.h"
#include "tests/support/TempFolder.h"
#include "tools/fmharness/Trials.h"
#include "tools/fmharness/Tune.h"

namespace {

std::unique_ptr<aircraft::FMAircraft> gameAircraft(const void* type) {
  return aircraft::FMAircraft::create(*static_cast<const int*>(type), 0);
}

// Three types of the built tables fly what they flew when they were tuned,
// so a change to the flight model or the data that moves them shows here.
TEST(FlightHarness, ThreeTunedTypesFlyTheirRecordedFigures) {
  testsupport::ScopedCurrentFolder inData(testsupport::gameFolder() + "/data");
  ResourceStream::resetLookup();
  struct Case {
    int type;
    float topAltitude, topSpeed, topMph, climbFpm, rollRate;
  } const cases[] = {
      {17, 14600.0f, 348.0f, 348.0f, 3093.9f, 100.0f},  // Bf 109 E
      {27, 17750.0f, 328.0f, 328.0f, 2540.4f, 147.9f},  // Hurricane Mk I
      {40, 10000.0f, 224.0f, 224.0f, 1127.8f, 51.8f},   // C-47
  };
  for (const Case& c : cases) {
    const fmharness::Trials trials(gameAircraft, &c.type);
    fmharness::seedDraws();
    const auto top = trials.topSpeed(c.topAltitude, c.topSpeed);
    ASSERT_TRUE(top.ok) << c.type;
    EXPECT_NEAR(top.value, c.topMph, 0.01f * c.topMph) << c.type;
    float climbMph = 0.0f;
    fmharness::seedDraws();
    const auto climb = trials.initialClimb(c.topSpeed, &climbMph);
    ASSERT_TRUE(climb.ok) << c.type;
    EXPECT_NEAR(climb.value, c.climbFpm, 0.02f * c.climbFpm) << c.type;
    fmharness::seedDraws();
    EXPECT_NEAR(trials.rollRate(0.6f * c.topSpeed).value, c.rollRate, 0.02f * c.rollRate) << c.type;
    EXPECT_FALSE(trials.sawNaN()) << c.type;
  }
  ResourceStream::resetLookup();
}

}  // namespace
