#pragma once
// A body of the sky that lights the scene: its light level follows its
// height above the horizon, and it glows around its place in the sky.

#include <string>

#include "Core/code/ResourceManager.h"
#include "world/sky/CelestialObject.h"

class GFXBitmap;
class ResourceManager;

class PlanetaryObject : public CelestialObject {
 public:
  // A magnitude of -1 or brighter gives the body a glow.
  explicit PlanetaryObject(float magnitude);
  ~PlanetaryObject() override;

  void update(float dt) override;
  virtual void placeInSky();
  // Bitmaps come from this manager (none: bodies stay without one).
  static void setResources(ResourceManager* resources);

  void setBitmap(const char* name, float threshold);
  const std::string& getBitmapName() const { return bitmapName_; }
  bool hasBitmap() const { return bitmap_.getObject() != nullptr; }
  GFXBitmap* getBitmap() const { return static_cast<GFXBitmap*>(bitmap_.getObject()); }

  void setBodyInterval(float seconds) {
    bodyInterval_ = seconds;
    bodyTimer_ = seconds;
  }
  float getLightLevel() const { return level_; }
  const Point3F& getLightDirection() const { return lightDirection_; }
  float getGlowRadius() const { return glowRadius_; }
  float getGlowWidth() const { return glowWidth_; }
  // The glow seen in a view direction (radians), 0 outside the halo.
  float glowToward(float pitch, float heading) const;

  // The light of a body whose elevation + 3 is e, of angular size h.
  static float lightLevelAt(float e, float h);

 private:
  void computeLight();

  float bodyInterval_ = 60.0f;
  float bodyTimer_ = 60.0f;
  float lastAzimuth_ = -1000.0f;
  float lastElevation_ = -1000.0f;
  float size_ = 2.0f;
  float glowFactor_ = 0.0f;
  float level_ = 0.0f;
  float levelSquared_ = 0.0f;
  float glowRadius_ = 0.0f;
  float glowWidth_ = 0.0f;
  Point3F lightDirection_{0.0f, 0.0f, -1.0f};
  ResourceHandle bitmap_;
  std::string bitmapName_;
};
