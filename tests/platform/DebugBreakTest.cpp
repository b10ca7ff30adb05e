#include "platform/DebugBreak.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <csignal>

namespace {

volatile std::sig_atomic_t traps = 0;
void countTrap(int) { traps = traps + 1; }

TEST(DebugBreak, TrapsOnlyUnderADebugger) {
  if (plat::debuggerPresent()) GTEST_SKIP() << "running under a debugger";
  struct sigaction counting = {}, previous = {};
  counting.sa_handler = countTrap;
  ASSERT_EQ(sigaction(SIGTRAP, &counting, &previous), 0);
  traps = 0;
  plat::debugBreak();
  EXPECT_EQ(traps, 0);  // no debugger: no trap
  std::raise(SIGTRAP);  // the handler does see a trap
  EXPECT_EQ(traps, 1);
  sigaction(SIGTRAP, &previous, nullptr);
}

}  // namespace
