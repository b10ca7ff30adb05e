#include "world/sky/SunMoon.h"

#include <cmath>

#include "world/maths/SimAngles.h"

namespace {

constexpr double kYearsPerSecond = 3.1688764e-8;
constexpr double kMoonTurnsPerSecond = 4.236247e-7;  // one turn in 27.32 days
constexpr float kSunInterval = 43200.0f;
constexpr float kMoonInterval = 6300.0f;

float turnToDegrees(double turns) {
  return normalizeDegrees(float((turns - std::trunc(turns)) * 360.0));
}

}  // namespace

float sunLongitudeAt(double elapsed) {
  return turnToDegrees(0.5285827 + elapsed * kYearsPerSecond);
}

Sun::Sun() : PlanetaryObject(-26.0f) {
  setBodyInterval(kSunInterval);
  setBitmap("Sun.bmp", -2.0f);
}

void Sun::placeInSky() {
  const float longitude = sunLongitudeAt(getElapsed());
  placeOnSphere(longitude, std::cos(degToRad(longitude)) * 23.5f, kSkyDistance);
  setBodyInterval(kSunInterval);
}

Moon::Moon() : PlanetaryObject(-11.0f) { setBodyInterval(kMoonInterval); }

int Moon::phaseOf(float sunLongitude, float moonLongitude) {
  const float angle = normalizeDegrees(sunLongitude - moonLongitude);
  const int phase = int(0.5f + angle / 45.0f);
  return phase == 8 ? 0 : phase;
}

std::string Moon::bitmapNameFor(int phase, bool night) {
  std::string name = "Moon00d.bmp";
  name[5] = char('0' + phase);
  name[6] = night ? 'n' : 'd';
  return name;
}

void Moon::placeInSky() {
  const double elapsed = getElapsed();
  const float longitude = turnToDegrees(0.0625 + elapsed * kMoonTurnsPerSecond);
  placeOnSphere(longitude, 0.0f, kSkyDistance);
  setBodyInterval(kMoonInterval);
  const int phase = phaseOf(sunLongitudeAt(elapsed), longitude);
  if (phase != phase_) {
    phase_ = phase;
    loadBitmap();
  }
}

void Moon::setNightMode(bool night) {
  if (night == nightMode_) return;
  nightMode_ = night;
  if (phase_ >= 0) loadBitmap();
}

void Moon::loadBitmap() { setBitmap(bitmapNameFor(phase_, nightMode_).c_str(), 2.0f); }
