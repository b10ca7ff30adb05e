#include "platform/TerminationSignal.h"

#include "platform/Clock.h"
#include "platform/MessageQueue.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <csignal>

namespace {

// Each case runs in a process of its own: the request, once made, stays.
class TerminationSignal : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The signal sets the request and the process goes on; a wait of five
// seconds, for a message or plain, returns at once.
void requestedAndAwake(int signal) {
  if (!plat::watchTerminationSignals() || plat::terminationRequested()) _exit(1);
  raise(signal);
  if (!plat::terminationRequested()) _exit(2);
  const uint32_t start = plat::tickMs();
  plat::sleepUnlessTerminated(5000);
  if (plat::waitMessage(5000)) _exit(3);
  if (plat::tickMs() - start > 1000) _exit(4);
  _exit(0);
}

// A second signal, of any of the three, ends the process as its default does.
void secondEndsAtOnce(int signal) {
  plat::watchTerminationSignals();
  raise(SIGHUP);
  raise(signal);
  _exit(0);
}

TEST_P(TerminationSignal, SetsTheRequestAndWakesTheWaits) {
  EXPECT_EXIT(requestedAndAwake(GetParam()), ::testing::ExitedWithCode(0), "");
}

TEST_P(TerminationSignal, ASecondOneEndsTheProcess) {
  EXPECT_EXIT(secondEndsAtOnce(GetParam()), ::testing::KilledBySignal(GetParam()), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

}  // namespace
