#include <gtest/gtest.h>

#include <cmath>

#include "aircraft/fm/Compressibility.h"

namespace {

constexpr double kDeg = 0.017453292;
double wave(double degrees) { return 4.0 * (degrees * kDeg) * (degrees * kDeg); }

TEST(Compressibility, EachMachBandGivesItsCorrection) {
  struct Case {
    double mach, expected;
  } const cases[] = {
      {0.0, 0.3},                         // unchanged at rest
      {0.6, 0.3 / 0.8},                   // Prandtl-Glauert
      {0.9, 0.3 * 0.1099 * 20.874949},    // the blend starts at rule one's value
      {1.0099, wave(1.0) * 3.003003003},  // the plateau
      {1.054, wave(1.0) / std::sqrt(1.054 * 1.054 - 1.0)},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(machCorrectedCoefficient(0.3, c.mach, 1.0), c.expected, 1e-9 + c.expected * 1e-6)
        << c.mach;
  }
}

TEST(Compressibility, TheBlendMeetsBothNeighbours) {
  const double below = 0.3 / std::sqrt(1.0 - 0.8999999 * 0.8999999);
  EXPECT_NEAR(machCorrectedCoefficient(0.3, 0.9, 1.0), below, 1e-5);
  const double plateau = wave(1.0) * 3.003003003;
  EXPECT_NEAR(machCorrectedCoefficient(0.3, 1.0098999, 1.0), plateau, 1e-6);
  // At 1.054 the supersonic rule gives nearly the plateau.
  EXPECT_NEAR(machCorrectedCoefficient(0.3, 1.054, 1.0) / plateau, 1.0, 2e-4);
}

TEST(Compressibility, AboveMach1054TheCoefficientNoLongerMatters) {
  EXPECT_EQ(machCorrectedCoefficient(0.1, 1.5, 1.0), machCorrectedCoefficient(0.9, 1.5, 1.0));
  // The cached subsonic factor follows the Mach number asked.
  EXPECT_NEAR(machCorrectedCoefficient(1.0, 0.6, 1.0), 1.25, 1e-9);
  EXPECT_NEAR(machCorrectedCoefficient(1.0, 0.8, 1.0), 1.0 / 0.6, 1e-9);
}

}  // namespace
