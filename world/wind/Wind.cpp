#include "world/wind/Wind.h"

#include <cmath>

#include "services/frame/GameGlobals.h"
#include "services/prefs/GamePreferences.h"
#include "world/maths/SimRandom.h"
#include "world/maths/SimUnits.h"

namespace {

constexpr uint32_t kLevelCount = 5;
constexpr float kFullTurn = 6.2831855f;

struct SpeedRange {
  float lower, upper;  // miles per hour
};
struct LevelSpeeds {
  SpeedRange primary, secondary;
};
constexpr LevelSpeeds kSpeeds[kLevelCount] = {
    {{0, 0}, {0, 0}},       {{100, 200}, {0, 100}}, {{100, 400}, {0, 150}},
    {{200, 400}, {0, 150}}, {{300, 600}, {0, 200}},
};

// The highest draw (0 to 100) of levels 0 to 3 in each season; above the
// last, level 4.
constexpr int kSeasonBounds[4][4] = {
    {25, 50, 75, 95},  // 0: spring and summer
    {15, 35, 60, 80},  // 1: autumn
    {5, 25, 50, 75},   // 2: winter
    {25, 50, 75, 95},  // 3
};

uint32_t level = 0;
bool seasonChosen = false;
Point3F primary(0.0f, 0.0f, 0.0f);
Point3F secondary(0.0f, 0.0f, 0.0f);

Point3F windVector(float mph, float direction) {
  const float speed = mph * kMphToMetresPerSecond;
  return {std::cos(direction) * speed, std::sin(direction) * speed, 0.0f};
}

}  // namespace

void setWindLevel(uint32_t newLevel) {
  const float directionA = SimRandom::getRange(0.0f, kFullTurn);
  const float directionB = SimRandom::getRange(0.0f, kFullTurn);
  level = newLevel;
  prefs::setWindLevel(newLevel);
  if (newLevel == 0) {
    primary.set(0.0f, 0.0f, 0.0f);
    secondary.set(0.0f, 0.0f, 0.0f);
  } else if (newLevel < kLevelCount) {
    const LevelSpeeds& speeds = kSpeeds[newLevel];
    const float a = SimRandom::getRange(speeds.primary.lower, speeds.primary.upper);
    const float b = SimRandom::getRange(speeds.secondary.lower, speeds.secondary.upper);
    primary = windVector(a, directionA);
    secondary = windVector(b, directionB);
  }
}

uint32_t getWindLevel() {
  const uint32_t stored = prefs::windLevel();
  if (stored != level) setWindLevel(stored);
  return level;
}

void initWindFromSeason() {
  if (seasonChosen) return;
  seasonChosen = true;
  const uint8_t season = GameGlobals::getSeason();
  if (season >= 4) return;
  const int r = SimRandom::getInt(0, 100);
  uint32_t chosen = 4;
  for (uint32_t i = 0; i < 4; ++i) {
    if (r <= kSeasonBounds[season][i]) {
      chosen = i;
      break;
    }
  }
  setWindLevel(chosen);
}

const Point3F& getPrimaryWind() { return primary; }
const Point3F& getSecondaryWind() { return secondary; }

void resetWind() {
  level = 0;
  seasonChosen = false;
  primary.set(0.0f, 0.0f, 0.0f);
  secondary.set(0.0f, 0.0f, 0.0f);
}
