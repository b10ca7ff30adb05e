#include "Core/code/UTRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The generator as published: 250 words from the congruential generator
// x = 1664525 x + 1013904223, the top bit of each set when a second draw
// exceeds 2^30, a diagonal of 32 words, then
//   out[n] = out[n - 250] XOR out[n - 147],
// the 250 seed words standing in for out[-250 .. -1].
std::vector<uint32_t> publishedSequence(uint32_t seed, int count) {
  uint32_t x = seed;
  auto lcg = [&x] { return x = x * 1664525u + 1013904223u; };
  std::vector<uint32_t> seq(250);
  for (int i = 0; i < 250; ++i) seq[i] = lcg();
  for (int i = 0; i < 250; ++i) {
    if (lcg() > 0x40000000u) seq[i] |= 1u << 31;
  }
  for (int k = 0; k < 32; ++k) {
    uint32_t& w = seq[3 + 7 * k];
    const int bit = 31 - k;
    w &= (bit == 0) ? 0u : (0xFFFFFFFFu >> (32 - bit));
    w |= 1u << bit;
  }
  for (int n = 0; n < count; ++n) {
    const size_t at = seq.size();
    seq.push_back(seq[at - 250] ^ seq[at - 147]);
  }
  return std::vector<uint32_t>(seq.begin() + 250, seq.end());
}

TEST(UTRandom, FollowsThePublishedR250Recurrence) {
  for (uint32_t seed : {UTRandom::kDefaultSeed, 0u, 1u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(seed);
    const std::vector<uint32_t> expected = publishedSequence(seed, 1000);
    UTRandom random(seed);
    for (size_t n = 0; n < expected.size(); ++n) {
      ASSERT_EQ(random.next(), expected[n]) << "value " << n;
    }
  }
}

// Checked on the outputs alone: from the 251st value on (which uses
// position 0 again), each value is the XOR of the values 250 and 147 before.
TEST(UTRandom, OutputsObeyTheRecurrenceFromThe251stOn) {
  UTRandom random;
  std::vector<uint32_t> out(1500);
  for (uint32_t& v : out) v = random.next();
  EXPECT_EQ(out[250], out[0] ^ out[103]);
  for (size_t k = 250; k < out.size(); ++k) ASSERT_EQ(out[k], out[k - 250] ^ out[k - 147]) << k;
}

TEST(UTRandom, SameSeedSameSequenceAndReseedingRestarts) {
  UTRandom a, b(UTRandom::kDefaultSeed);
  std::vector<uint32_t> run;
  for (int i = 0; i < 600; ++i) {
    run.push_back(a.next());
    ASSERT_EQ(b.next(), run.back());
  }
  a.setSeed(UTRandom::kDefaultSeed);
  for (int i = 0; i < 600; ++i) ASSERT_EQ(a.next(), run[i]);
  EXPECT_EQ(a.seed(), UTRandom::kDefaultSeed);

  UTRandom other(12345);
  int same = 0;
  for (int i = 0; i < 600; ++i) same += other.next() == run[i];
  EXPECT_LT(same, 3);
}

TEST(UTRandom, SeedingAlsoSeedsTheRuntimeRand) {
  std::srand(777);
  const int expected = std::rand();
  std::srand(1);
  UTRandom random(777);
  EXPECT_EQ(std::rand(), expected);
}

TEST(UTRandom, RangeStaysWithinLowAndHigh) {
  UTRandom random;
  for (int i = 0; i < 100; ++i) EXPECT_EQ(random.nextRange(5, 6), 5u);
  std::vector<int> hits(7);
  for (int i = 0; i < 7000; ++i) {
    const uint32_t v = random.nextRange(10, 17);
    ASSERT_GE(v, 10u);
    ASSERT_LT(v, 17u);
    ++hits[v - 10];
  }
  for (int h : hits) EXPECT_GT(h, 800);
  EXPECT_EQ(random.nextRange(4, 4), 4u);  // an empty range gives low, never a division by 0
}

TEST(UTRandom, FloatIsTheWordTimesTwoToTheMinus32) {
  UTRandom a, b;
  for (int i = 0; i < 1000; ++i) {
    const double f = a.nextFloat();
    ASSERT_EQ(f, std::ldexp(static_cast<double>(b.next()), -32));
    ASSERT_GE(f, 0.0);
    ASSERT_LT(f, 1.0);
  }
}

TEST(UTRandom, GaussianHasMeanZeroAndUnitVarianceAndUsesItsSpare) {
  UTRandom random;
  const int n = 200000;
  double sum = 0, sumSquares = 0;
  for (int i = 0; i < n; ++i) {
    const double g = random.nextGaussian();
    sum += g;
    sumSquares += g * g;
  }
  const double mean = sum / n;
  EXPECT_NEAR(mean, 0.0, 0.01);
  EXPECT_NEAR(sumSquares / n - mean * mean, 1.0, 0.02);

  // Values come in pairs: the second of a pair draws nothing new.
  UTRandom once, twice;
  once.nextGaussian();
  twice.nextGaussian();
  twice.nextGaussian();
  EXPECT_EQ(once.next(), twice.next());
  UTRandom thrice;
  for (int i = 0; i < 3; ++i) thrice.nextGaussian();
  UTRandom pairOnly;
  pairOnly.nextGaussian();
  EXPECT_NE(thrice.next(), pairOnly.next());
}

}  // namespace
