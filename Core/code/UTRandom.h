#pragma once
// The engine's repeatable random numbers: an R250 shift register
// (Kirkpatrick and Stoll) seeded from a linear congruential generator.
// Every instance in the program is seeded with kDefaultSeed.

#include <cstdint>

class UTRandom {
 public:
  static constexpr uint32_t kDefaultSeed = 33655;

  explicit UTRandom(uint32_t seed = kDefaultSeed);

  void setSeed(uint32_t seed);  // also seeds the run-time library's rand()
  uint32_t next();
  // A value from low up to but excluding high; low itself when high <= low.
  uint32_t nextRange(uint32_t low, uint32_t high);
  double nextFloat();    // 0 up to but excluding 1
  float nextGaussian();  // mean 0, standard deviation 1

  uint32_t seed() const { return seed_; }

 private:
  static constexpr int kWords = 250;
  uint32_t congruentialStep();

  uint32_t table_[kWords];
  uint32_t index_ = 0;
  uint32_t seed_ = 0;
  uint32_t congruential_ = 0;
  float spare_ = 0.0f;
  bool spareValid_ = false;
};
