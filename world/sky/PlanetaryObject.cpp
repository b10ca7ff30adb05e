#include "world/sky/PlanetaryObject.h"

#include <algorithm>
#include <cmath>

#include "world/maths/SimAngles.h"
#include "world/maths/SimRandom.h"
#include "world/maths/SimVectors.h"

namespace {

constexpr float kNightLimit = 11.25f;  // elevation + 3 at which a body stops lighting
ResourceManager* gResources = nullptr;

float sinQuarter(float fraction) { return std::sin(degToRad(fraction * 90.0f)); }

}  // namespace

PlanetaryObject::PlanetaryObject(float magnitude) {
  if (magnitude <= -1.0f) glowFactor_ = std::log(-magnitude) * size_ * 2.3f;
}

PlanetaryObject::~PlanetaryObject() { bitmap_.unlock(); }

void PlanetaryObject::setResources(ResourceManager* resources) { gResources = resources; }

float PlanetaryObject::lightLevelAt(float e, float h) {
  if (e > h) return 0.75f + 0.25f * sinQuarter((e - h) / (93.0f - h));
  if (e > -h) return 0.5f + 0.25f * sinQuarter((e + h) / (2.0f * h));
  if (e > -kNightLimit) return 0.5f * sinQuarter((e + kNightLimit) / (kNightLimit - h));
  return 0.0f;
}

void PlanetaryObject::update(float dt) {
  bodyTimer_ += dt;
  if (bodyTimer_ >= bodyInterval_) {
    placeInSky();
    bodyTimer_ = 0.0f;
  }
  if (getAzimuth() != lastAzimuth_ || getElevation() != lastElevation_) {
    computeLight();
    lastAzimuth_ = getAzimuth();
    lastElevation_ = getElevation();
  }
}

// A body with no placement of its own wanders within the sun's band.
void PlanetaryObject::placeInSky() {
  const float latitude = SimRandom::getRange(-23.5f, 23.5f);
  placeOnSphere(SimRandom::getRange(0.0f, 359.0f), latitude, kSkyDistance);
}

void PlanetaryObject::computeLight() {
  level_ = lightLevelAt(getElevation() + 3.0f, size_);
  levelSquared_ = level_ * level_;
  glowRadius_ = glowFactor_ * levelSquared_;
  glowWidth_ = 2.0f * glowRadius_;
  setPolar(lightDirection_, -1.0f, getAzimuth(), std::max(getElevation(), kNightLimit));
}

float PlanetaryObject::glowToward(float pitch, float heading) const {
  const float reach = glowRadius_ + glowWidth_;
  const float pitchDeg = pitch * 57.29578f;
  float dEl = getElevation() + 3.0f >= 0.0f ? getElevation() - pitchDeg
                                            : getElevation() - std::fabs(pitchDeg);
  dEl = normalizeAngle180(dEl);
  if (std::fabs(dEl) >= reach) return 0.0f;
  float dAz = normalizeAngle180(getAzimuth() - (-heading * 57.29578f));
  dAz *= std::cos(degToRad(getElevation()));
  if (std::fabs(dAz) >= reach) return 0.0f;
  const float d = std::sqrt(dEl * dEl + dAz * dAz);
  if (d >= reach) return 0.0f;
  if (d <= glowRadius_) return levelSquared_;
  return std::cos(degToRad((d - glowRadius_) / glowWidth_ * 90.0f)) * levelSquared_;
}

void PlanetaryObject::setBitmap(const char* name, float threshold) {
  bitmap_.unlock();
  bitmapName_ = name;
  if (gResources) bitmap_.assign(gResources->lock(name));
  threshold_ = -threshold;
}
