#pragma once
// Small flight models for the tests: a glider with nothing but a little
// drag, and a single-engined fighter's parameters.

#include "aircraft/fm/FMAircraft.h"
#include "aircraft/fm/FMParameters.h"
#include "services/prefs/Preferences.h"
#include "world/maths/SimRandom.h"

namespace flighttest {

inline aircraft::FMParameters gliderParameters() {
  aircraft::FMParameters p{};
  p.wingSpan = 40.0f;
  p.stallAlphaPositive = 15.0f;
  p.stallAlphaNegative = -12.0f;
  p.innerWingArea = 120.0f;
  p.outerWingArea = 80.0f;
  p.criticalMach = 0.7f;
  p.structuralLimitSpeed = 800.0f;
  p.emptyWeight = 2500.0f;
  p.initialFuel = 500.0f;
  p.yawInertia = p.pitchInertia = p.rollInertia = 30.0f;
  return p;
}

inline aircraft::FMParameters fighterParameters() {
  aircraft::FMParameters p = gliderParameters();
  p.engineCount = 1;
  p.normalHp = 1000.0f;
  p.militaryHp = 1100.0f;
  p.emergencyHp = 1300.0f;
  p.referenceRpm = 2000.0f;
  p.ratedRpm = 2600.0f;
  p.maximumRpm = 3100.0f;
  p.fuelConsumption = 0.5f;
  p.reductionRatio = 0.5f;
  p.discArea = 78.54f;  // a 10 ft disc
  p.blockedDiscArea = 8.0f;
  p.bladeCount = 3;
  p.bladeChord = 0.8f;
  p.rotationalInertia = 10.0f;
  p.minimumPitch = 20.0f;
  p.maximumPitch = 60.0f;
  p.tailSlipstream = 1.0f;
  p.slipstreamConeDegrees = 20.0f;
  return p;
}

inline float zeroDraw() { return 0.0f; }

// Preferences at their defaults and random draws of 0 for each test.
struct QuietPreferences {
  QuietPreferences() {
    resetPreferences();
    SimRandom::setSource(zeroDraw);
  }
  ~QuietPreferences() {
    SimRandom::setSource(nullptr);
    resetPreferences();
  }
};

}  // namespace flighttest
