#include <gtest/gtest.h>

#include <vector>

#include "world/simroom/NetReceive.h"

namespace {

TEST(ServerSilence, ToldOncePerSilenceAndOnlyWhileFlying) {
  ServerSilenceWatch watch;
  const struct {
    bool flying;
    uint32_t silentMs;
    bool told;
  } frames[] = {
      {true, 100, false},    {true, 20000, false}, {true, 20001, true}, {true, 25000, false},
      {true, 60000, false},  {true, 10, false},    {true, 20500, true}, {false, 10, false},
      {false, 30000, false}, {true, 30000, true},
  };
  int n = 0;
  for (const auto& f : frames) EXPECT_EQ(watch.update(f.flying, f.silentMs), f.told) << n++;
}

std::vector<uint8_t> block(uint16_t count, size_t records) {
  std::vector<uint8_t> b = {uint8_t(count & 0xFF), uint8_t(count >> 8)};
  for (size_t i = 0; i < records; ++i) {
    b.push_back(uint8_t(10 + i));
    b.insert(b.end(), 21, uint8_t(i));
  }
  return b;
}

TEST(NetStateBlock, TheCountMustFitTheBlock) {
  std::vector<uint8_t> pilots;
  auto apply = [&pilots](uint8_t id, const uint8_t* state) {
    pilots.push_back(id);
    EXPECT_EQ(state[20], uint8_t(id - 10));
  };
  const struct {
    uint16_t count;
    size_t records;
    int result;
  } cases[] = {{3, 3, 3}, {0, 0, 0}, {2, 3, 2}, {4, 3, -1}, {0xFFFF, 1, -1}};
  for (const auto& c : cases) {
    pilots.clear();
    const std::vector<uint8_t> b = block(c.count, c.records);
    EXPECT_EQ(applyNetStateBlock(b.data(), b.size(), apply), c.result) << c.count;
    EXPECT_EQ(pilots.size(), size_t(c.result < 0 ? 0 : c.result)) << c.count;
  }
  const uint8_t one = 1;
  EXPECT_EQ(applyNetStateBlock(&one, 1, apply), -1);
  EXPECT_EQ(applyNetStateBlock(nullptr, 0, apply), -1);
}

}  // namespace
