#include <gtest/gtest.h>

#include "toolbox/random/TBRandom.h"

namespace {

TEST(TBRandom, FirstValueAddsTheTwoLaggedSeeds) {
  const uint16_t expected = uint16_t(TBRandom::kSeedTable[55] + TBRandom::kSeedTable[24]);
  EXPECT_EQ(TBRandom::Next(), expected);
}

TEST(TBRandom, OurSeedTableGivesTheseValues) {
  // Generated campaigns depend on these: a change here changes every one.
  const uint16_t first[] = {0x3915, 0x3009, 0x0BB0, 0x0122, 0xC9B4, 0x6DC0, 0x9F03, 0xA18B};
  TBRandom::Reset();
  for (uint16_t value : first) EXPECT_EQ(TBRandom::Next(), value);
  // Past the wrap of both indices.
  struct Draw {
    int number;
    uint16_t value;
  } later[] = {{40, 0x5D5C}, {100, 0x6EBC}, {1000, 0x6A46}};
  TBRandom::Reset();
  int drawn = 0;
  for (const Draw& draw : later) {
    uint16_t value = 0;
    while (drawn < draw.number) value = TBRandom::Next(), ++drawn;
    EXPECT_EQ(value, draw.value) << "draw " << draw.number;
  }
}

TEST(TBRandom, SeedDrawsTheCountModuloTenThousand) {
  TBRandom::Reset();
  TBRandom::Seed(10000);
  const uint16_t first = TBRandom::Next();
  TBRandom::Reset();
  EXPECT_EQ(TBRandom::Next(), first) << "Seed(10000) changes nothing";

  TBRandom::Reset();
  TBRandom::Next();
  const uint16_t second = TBRandom::Next();
  TBRandom::Reset();
  TBRandom::Seed(10001);
  EXPECT_EQ(TBRandom::Next(), second);
}

}  // namespace
