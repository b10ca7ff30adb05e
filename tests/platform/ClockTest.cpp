#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace {

uint32_t fakeNow = 0;
uint32_t fakeTick() { return fakeNow; }

TEST(Clock, TestsCanReplaceTheTick) {
  fakeNow = 0xFFFFFFF0u;
  plat::setTickSource(fakeTick);
  EXPECT_EQ(plat::tickMs(), 0xFFFFFFF0u);
  uint32_t before = plat::tickMs();
  fakeNow += 0x20;  // wraps
  EXPECT_EQ(plat::tickMs(), 0x10u);
  EXPECT_EQ(plat::tickDiff(plat::tickMs(), before), 0x20);
  EXPECT_EQ(plat::tickDiff(before, plat::tickMs()), -0x20);
  plat::setTickSource(nullptr);
  EXPECT_NE(plat::tickMs(), 0x10u);
}

TEST(Clock, RealTickAndCounterMoveForwardAcrossASleep) {
  uint32_t tick = plat::tickMs();
  uint64_t count = plat::highResCounter();
  plat::sleepMs(20);
  EXPECT_GE(plat::tickDiff(plat::tickMs(), tick), 19);
  uint64_t elapsed = plat::highResCounter() - count;
  EXPECT_GE(elapsed, plat::highResFrequency() / 1000 * 19);
  EXPECT_GT(plat::highResFrequency(), 1000u);
}

}  // namespace
