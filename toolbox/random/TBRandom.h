#pragma once
// The shell's pseudo-random numbers: an additive lagged generator of 56
// words. Every random choice of the shell's generators comes from here, so
// a campaign can be made again from the same seed.

#include <cstdint>

class TBRandom {
 public:
  static void Reset();      // back to the seed table
  static uint16_t Next();   // 0..65535
  static void Seed(int n);  // draws n mod 10000 values

  static constexpr int kStateWords = 56;
  // The generator's starting state: our own 56 values.
  static const uint32_t kSeedTable[kStateWords];

 private:
  static uint32_t state_[kStateWords];
  static int i_, j_;  // -1 until the first reset
};
