#include "Core/code/UTRandom.h"

#include <cmath>
#include <cstdlib>

UTRandom::UTRandom(uint32_t seed) {
  spareValid_ = false;
  setSeed(seed);
}

uint32_t UTRandom::congruentialStep() {
  congruential_ = congruential_ * 1664525u + 1013904223u;
  return congruential_;
}

void UTRandom::setSeed(uint32_t seed) {
  index_ = 0;
  seed_ = seed;
  congruential_ = seed;
  std::srand(seed);
  for (uint32_t& word : table_) word = congruentialStep();
  for (uint32_t& word : table_) {
    if (congruentialStep() > 0x40000000u) word |= 0x80000000u;
  }
  // Words 3, 10, ..., 220 on a diagonal: linearly independent.
  for (int k = 0; k < 32; ++k) {
    const uint32_t bit = 0x80000000u >> k;
    uint32_t& word = table_[3 + 7 * k];
    word = (word & (bit - 1)) | bit;
  }
}

uint32_t UTRandom::next() {
  const uint32_t j = index_ < 147 ? index_ + 103 : index_ - 147;
  const uint32_t result = table_[index_] ^= table_[j];
  index_ = index_ + 1 < kWords ? index_ + 1 : 0;
  return result;
}

uint32_t UTRandom::nextRange(uint32_t low, uint32_t high) {
  if (high <= low) return low;
  return next() % (high - low) + low;
}

double UTRandom::nextFloat() { return static_cast<double>(next()) * (1.0 / 4294967296.0); }

float UTRandom::nextGaussian() {
  if (spareValid_) {
    spareValid_ = false;
    return spare_;
  }
  spareValid_ = true;
  float a, b, s;
  do {
    a = static_cast<float>(2.0 * nextFloat() - 1.0);
    b = static_cast<float>(2.0 * nextFloat() - 1.0);
    s = static_cast<float>(static_cast<double>(a) * a + static_cast<double>(b) * b);
  } while (s >= 1.0f || s == 0.0f);
  const double m = std::sqrt(-2.0 * std::log(static_cast<double>(s)) / s);
  spare_ = static_cast<float>(m * b);
  return static_cast<float>(m * a);
}
