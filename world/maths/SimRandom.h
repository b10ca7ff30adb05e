#pragma once
// The simulation's random draws, all from the game object's one generator:
// every call consumes one value, so their order decides a flight's course.

struct SimRandom {
  static float getRange(float lo, float hi);  // uniform in [lo, hi)
  static int getInt(int lower, int upper);    // uniform from lower to upper, both included
  // The generator: the game object's by default; tests may put their own.
  using Source = float (*)();
  static void setSource(Source source);  // null: the game object's again
};
