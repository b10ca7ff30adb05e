#pragma once
// A generator for the simulation's draws that gives one set value and
// counts how often it was asked.

#include "world/maths/SimRandom.h"

struct CountingRandom {
  static inline int draws = 0;
  static inline float value = 0.0f;

  static float next() {
    ++draws;
    return value;
  }
  // In place of the game object's generator, counting from 0.
  static void install(float given) {
    draws = 0;
    value = given;
    SimRandom::setSource(next);
  }
  static void uninstall() { SimRandom::setSource(nullptr); }
};
