#include "platform/Clock.h"
#include "platform/Sync.h"
#include "platform/Thread.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace {

TEST(Thread, RunsTheBodyAndJoinGivesItsResult) {
  plat::Thread thread;
  plat::Event stop;
  uint32_t seenId = 0;
  ASSERT_TRUE(thread.start([&] {
    seenId = plat::currentThreadId();
    return stop.wait() ? 1 : 0;
  }));
  EXPECT_TRUE(thread.isStarted());
  EXPECT_NE(thread.id(), 0u);
  EXPECT_NE(thread.id(), plat::currentThreadId());
  EXPECT_FALSE(thread.start([] { return 2; }));  // one at a time
  uint32_t id = thread.id();
  stop.set();
  EXPECT_EQ(thread.join(), 1);
  EXPECT_EQ(seenId, id);
  EXPECT_FALSE(thread.isStarted());
  EXPECT_EQ(thread.join(), 0);

  ASSERT_TRUE(thread.start([] { return 7; }));  // again after a join
  EXPECT_EQ(thread.join(), 7);
  EXPECT_FALSE(thread.start(nullptr));
}

TEST(Thread, PriorityNeedsARunningThread) {
  plat::Thread thread;
  EXPECT_FALSE(thread.setPriority(plat::ThreadPriority::Normal));
  plat::Event stop;
  ASSERT_TRUE(thread.start([&] { return stop.wait() ? 0 : 1; }));
  EXPECT_TRUE(thread.setPriority(plat::ThreadPriority::Normal));
  thread.setPriority(plat::ThreadPriority::Highest);  // may be refused without rights
  stop.set();
  EXPECT_EQ(thread.join(), 0);
}

// A user who starts the game niced cannot go below that niceness; Normal
// must give the thread the niceness the program started with.
TEST(Thread, NormalPriorityIsTheNicenessTheProgramStartedWith) {
  EXPECT_EXIT(
      {
        errno = 0;
        int before = getpriority(PRIO_PROCESS, 0);
        if (nice(3) == -1 && errno != 0) std::_Exit(2);
        int started = getpriority(PRIO_PROCESS, 0);
        if (started != std::min(before + 3, 19)) std::_Exit(3);
        plat::Thread thread;
        plat::Event stop;
        int seen = -100;
        if (!thread.start([&] { return stop.wait() ? 0 : 1; })) std::_Exit(4);
        bool normal = thread.setPriority(plat::ThreadPriority::Normal);
        seen = getpriority(PRIO_PROCESS, static_cast<id_t>(thread.id()));
        stop.set();
        thread.join();
        std::_Exit(normal && seen == started ? 0 : 5);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(Thread, DestructorWaitsForTheBody) {
  std::atomic<bool> done{false};
  {
    plat::Thread thread;
    ASSERT_TRUE(thread.start([&] {
      plat::sleepMs(20);
      done = true;
      return 0;
    }));
  }
  EXPECT_TRUE(done.load());
}

TEST(PeriodicTimer, CallsBackUntilStopped) {
  plat::PeriodicTimer timer;
  std::atomic<int> calls{0};
  plat::Event third;
  ASSERT_TRUE(timer.start(5, [&] {
    if (++calls == 3) third.set();
  }));
  EXPECT_TRUE(timer.isRunning());
  EXPECT_FALSE(timer.start(5, [] {}));
  ASSERT_TRUE(third.wait(5000));
  timer.stop();
  EXPECT_FALSE(timer.isRunning());
  int after = calls.load();
  plat::sleepMs(20);
  EXPECT_EQ(calls.load(), after);  // no call after stop returned
  EXPECT_FALSE(timer.start(0, [] {}));
}

TEST(PeriodicTimer, CallbackMayStopItsOwnTimer) {
  plat::PeriodicTimer timer;
  std::atomic<int> calls{0};
  plat::Event stopped;
  ASSERT_TRUE(timer.start(2, [&] {
    ++calls;
    timer.stop();
    stopped.set();
  }));
  ASSERT_TRUE(stopped.wait(5000));
  plat::sleepMs(10);
  EXPECT_EQ(calls.load(), 1);
  // Restartable without a stop from outside first.
  ASSERT_TRUE(timer.start(2, [&] {
    if (++calls == 2) stopped.set();
  }));
  ASSERT_TRUE(stopped.wait(5000));
  timer.stop();
  EXPECT_GE(calls.load(), 2);
}

}  // namespace
