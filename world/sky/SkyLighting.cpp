#include "world/sky/SkyLighting.h"

#include <algorithm>

#include "world/database/EntityWorld.h"
#include "world/maths/SimRandom.h"

namespace {

constexpr float kStarsBelow = -2.0f;  // sun elevation + 3 at which the stars come out
float gLastSunLevel = -1.0f;
SkyLightSink* gSink = nullptr;

uint32_t starColour(int c) {
  if (c <= 1) return 242;
  if (c <= 3) return 243;
  if (c <= 5) return 244;
  return 245;
}

void addToWorld(Entity* entity) {
  if (EntityWorld* world = CelestialObject::getWorld()) world->add(entity);
}

}  // namespace

SkyLighting::SkyLighting() : sun_(new Sun), moon_(new Moon) {
  addToWorld(sun_);
  addToWorld(moon_);
  gLastSunLevel = -1.0f;
}

SkyLighting::~SkyLighting() {
  delete moon_;
  delete sun_;
}

void SkyLighting::setLightSink(SkyLightSink* sink) { gSink = sink; }

float SkyLighting::getSkyLevel() const {
  return std::min(sun_->getLightLevel() + 0.2f * moon_->getLightLevel() + 0.05f, 1.0f);
}

float SkyLighting::skyBrightnessAt(float pitch, float, float heading) const {
  return 0.09f * moon_->glowToward(pitch, heading) + 0.91f * sun_->glowToward(pitch, heading);
}

void SkyLighting::lighting(bool force) {
  const float sunLevel = sun_->getLightLevel();
  if (!force && sunLevel == gLastSunLevel) return;
  gLastSunLevel = sunLevel;
  const bool sunDown = sun_->getElevation() + 3.0f <= kStarsBelow;
  if (starsPresent_) {
    moon_->setNightMode(true);
    if (!sunDown) removeStars();
  } else {
    moon_->setNightMode(false);
    if (sunDown) createStars();
  }
  const float level = std::clamp(getSkyLevel(), 0.1f, 0.85f);
  light_.direction = sun_->getLightDirection();
  light_.directional = level;
  light_.ambient = std::max(level * 0.25f, 0.2f);
  if (gSink) gSink->takeSkyLight(light_);
}

void SkyLighting::createStars() {
  for (int i = 0; i < kStarCount; ++i) {
    auto* star = new CelestialObject;
    const float latitude = SimRandom::getRange(-90.0f, 89.0f);
    const float longitude = SimRandom::getRange(0.0f, 359.0f);
    addToWorld(star);
    star->placeOnSphere(longitude, latitude, CelestialObject::kSkyDistance);
    const int r = SimRandom::getInt(0, 280);
    const int c = SimRandom::getInt(0, 6);
    float magnitude;
    if (r < 16)
      magnitude = SimRandom::getRange(-1.5f, 1.0f);
    else if (r < 76)
      magnitude = SimRandom::getRange(1.1f, 2.5f);
    else
      magnitude = SimRandom::getRange(2.6f, 3.5f);
    star->setStarLook(magnitude <= 1.0f ? 3 : magnitude <= 2.5f ? 2 : 1, starColour(c));
    star->setReplaceTimer(star->getReplaceInterval());
  }
  starsPresent_ = true;
}

void SkyLighting::removeStars() {
  sun_->addReference(this);
  moon_->addReference(this);
  CelestialObject::deleteAll();
  sun_->releaseReference(this);
  moon_->releaseReference(this);
  starsPresent_ = false;
}
