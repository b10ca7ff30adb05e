#pragma once
// The sun and the moon, each placed by the sky clock: the sun along the
// ecliptic once a year, the moon once in 27.32 days, its phase the angle
// between the two in eighths of a turn.

#include "world/sky/PlanetaryObject.h"

class Sun : public PlanetaryObject {
 public:
  Sun();
  void placeInSky() override;
};

class Moon : public PlanetaryObject {
 public:
  Moon();
  void placeInSky() override;
  int getPhase() const { return phase_; }
  bool isNightMode() const { return nightMode_; }
  void setNightMode(bool night);  // a change loads the other bitmap
  // The phase (0 to 7) for a moon at longitude moonLongitude and the sun's
  // ecliptic longitude.
  static int phaseOf(float sunLongitude, float moonLongitude);
  // "Moon0" then the phase digit and d by day, n by night.
  static std::string bitmapNameFor(int phase, bool night);

 private:
  void loadBitmap();

  int phase_ = -1;
  bool nightMode_ = false;
};

// The sun's ecliptic longitude at the sky clock's elapsed seconds.
float sunLongitudeAt(double elapsed);
