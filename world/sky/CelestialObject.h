#pragma once
// The sky's bodies: stars, and (through PlanetaryObject) the sun and the
// moon, as world entities of class 17 so that the world's per-class update
// reaches them. Each has a fixed place on the celestial sphere, which turns
// once a day about the pole; the class keeps the time of day and the
// seconds since the calendar's day 0 that drive the turn.

#include <cstdint>

#include "Core/code/Point.h"
#include "Core/code/UTDate.h"
#include "Core/code/UTTime.h"
#include "world/entity/Entity.h"

class EntityWorld;

class CelestialObject : public Entity {
 public:
  static constexpr float kSkyDistance = 42781944.0f;
  static constexpr int kNoSeason = -1;

  CelestialObject();

  virtual void update(float dt);

  // Fixes the body on the sphere and places it in the horizon frame.
  void placeOnSphere(float longitude, float latitude, float distance);
  void replaceInHorizon();
  // The re-place timer; at the interval, a new horizon place. Then the
  // body stands at its offset from the viewer, so that no flight ever
  // comes nearer to it.
  void stepPosition(const Point3F& viewer, float dt);

  float getAzimuth() const { return azimuth_; }
  float getElevation() const { return elevation_; }
  float getSphereLongitude() const { return sphereLongitude_; }
  float getSphereLatitude() const { return sphereLatitude_; }
  float getReplaceInterval() const { return replaceInterval_; }
  void setReplaceTimer(float seconds) { replaceTimer_ = seconds; }
  uint32_t getSizeClass() const { return sizeClass_; }
  uint32_t getColourIndex() const { return colourIndex_; }
  void setStarLook(uint32_t sizeClass, uint32_t colourIndex) {
    sizeClass_ = sizeClass;
    colourIndex_ = colourIndex;
  }
  float getThreshold() const { return threshold_; }
  // Shown when above its threshold: threshold < elevation + 3.
  bool isAboveThreshold() const { return threshold_ < elevation_ + 3.0f; }

  static void setWorld(EntityWorld* world);
  static EntityWorld* getWorld();
  static void startSky(float latitude, float longitude, const UTDate& date, const UTTime& time);
  // One frame of the sky clock, every body placed about the viewer
  // (metres); nothing while the game is paused.
  static void updateAll(float dt, const Point3F& viewer);
  // Jumps to a network clock (ms), forward across midnight when it went back.
  static void syncTimeOfDay(int32_t milliseconds);
  // Deletes every sky object nobody keeps.
  static void deleteAll();

  static float getSkyAngle();
  static const UTTime& getTimeOfDay();
  static double getElapsed();
  static float getLatitude();

  // 0 summer, 1 autumn, 2 winter, 3 spring; and their daylight hours.
  static int seasonOf(int month, int day);
  static int daylightStartHour(int season);
  static int daylightEndHour(int season);

 protected:
  float threshold_ = 0.0f;

 private:
  float azimuth_ = 0.0f;
  float elevation_ = 0.0f;
  float sphereLongitude_ = 0.0f;
  float sphereLatitude_ = 0.0f;
  float distance_ = 0.0f;
  float replaceInterval_ = 60.0f;
  Point3F spherePosition_{0.0f, 0.0f, 0.0f};
  Point3F horizonPosition_{0.0f, 0.0f, 0.0f};
  Point3F worldOffset_{0.0f, 0.0f, 0.0f};
  uint32_t sizeClass_ = 1;
  uint32_t colourIndex_ = 242;
  float replaceTimer_ = 0.0f;
};
