#include "Core/code/SafeQSort.h"
#include "Core/code/ThreadBase.h"

#include "platform/Sync.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

TEST(ThreadBase, BaseBodyRunsUntilStoppedAndReturns1) {
  ThreadBase worker;
  EXPECT_FALSE(worker.isRunning());
  worker.start();
  EXPECT_TRUE(worker.isRunning());
  EXPECT_NE(worker.threadId(), 0u);
  worker.stop();
  EXPECT_FALSE(worker.isRunning());
  EXPECT_EQ(worker.exitCode(), 1);
  worker.stop();  // a second stop does nothing
  EXPECT_FALSE(worker.isRunning());
}

// A body that counts its runs and tells whether a stop was already waiting
// when it began.
class Probe : public ThreadBase {
 public:
  ~Probe() override { stop(); }

  int run() override {
    const bool stale = stopEvent().wait(0);
    staleStop.store(stale);
    runs.fetch_add(1);
    began.set();
    if (returnAtOnce.load()) return 7;
    return stopEvent().wait(plat::kWaitForever) ? 2 : 0;
  }

  std::atomic<bool> returnAtOnce{false};
  std::atomic<bool> staleStop{false};
  std::atomic<int> runs{0};
  plat::Event began{plat::Event::Reset::Auto, false};
};

TEST(ThreadBase, AStopSignalDoesNotCarryOverIntoTheNextRun) {
  Probe probe;
  probe.returnAtOnce = true;
  probe.start();
  ASSERT_TRUE(probe.began.wait(10000));
  probe.stop();  // the body has returned by itself: nobody takes this signal
  EXPECT_EQ(probe.exitCode(), 7);

  probe.returnAtOnce = false;
  probe.start();
  ASSERT_TRUE(probe.began.wait(10000));
  EXPECT_FALSE(probe.staleStop.load());
  EXPECT_TRUE(probe.isRunning());
  probe.stop();
  EXPECT_EQ(probe.exitCode(), 2);
  EXPECT_EQ(probe.runs.load(), 2);
}

TEST(ThreadBase, StartingARunningObjectMakesNoSecondThread) {
  Probe probe;
  probe.start();
  ASSERT_TRUE(probe.began.wait(10000));
  const uint32_t id = probe.threadId();
  probe.start();
  EXPECT_EQ(probe.threadId(), id);
  probe.stop();
  EXPECT_EQ(probe.runs.load(), 1);
}

class HighPriority : public ThreadBase {
 public:
  HighPriority() { priority_ = 2; }
  ~HighPriority() override { stop(); }
};

TEST(ThreadBase, APriorityThatCannotBeRaisedStillRuns) {
  HighPriority worker;
  worker.start();
  EXPECT_TRUE(worker.isRunning());
  worker.stop();
  EXPECT_EQ(worker.exitCode(), 1);
}

// The threads of this process, as the kernel lists them.
size_t threadCount() {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
    ++count;
  return count;
}

TEST(ThreadBase, DestructorStopsTheThread) {
  const size_t before = threadCount();
  auto* worker = new ThreadBase;
  worker->start();
  EXPECT_EQ(threadCount(), before + 1);
  delete worker;  // joins: the thread has ended once the destructor returns
  // The kernel may list an ended thread for a moment after the join has
  // returned, so the count is given a little time to settle.
  size_t after = threadCount();
  for (int tries = 0; after != before && tries < 500; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    after = threadCount();
  }
  EXPECT_EQ(after, before);
}

int compareInts(const void* a, const void* b) {
  const int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
  return (x > y) - (x < y);
}

std::atomic<int> comparisons{0};
int countingCompare(const void* a, const void* b) {
  comparisons.fetch_add(1);
  return compareInts(a, b);
}

TEST(SafeQSort, SortsAndLeavesAnEmptyArrayAlone) {
  std::vector<int> values = {5, -3, 9, 0, 9, 2, -7};
  safeQSort(values.data(), values.size(), sizeof(int), compareInts);
  EXPECT_EQ(values, (std::vector<int>{-7, -3, 0, 2, 5, 9, 9}));

  comparisons = 0;
  safeQSort(nullptr, 0, sizeof(int), countingCompare);
  int untouched = 42;
  safeQSort(&untouched, 0, sizeof(int), countingCompare);
  EXPECT_EQ(comparisons.load(), 0);
  EXPECT_EQ(untouched, 42);
}

// The comparisons of sorts on several threads never overlap, from the very
// first sort of the process on; so they may share state without a lock.
int inside = 0;  // deliberately not atomic: the sort lock guards it
long sharedTally = 0;
std::atomic<bool> overlapped{false};
int exclusiveCompare(const void* a, const void* b) {
  if (++inside != 1) overlapped = true;
  ++sharedTally;
  const int result = compareInts(a, b);
  --inside;
  return result;
}

TEST(SafeQSort, SortsOnSeveralThreadsAreSerialised) {
  constexpr int kThreads = 4;
  std::vector<std::vector<int>> arrays(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < 20000; ++i) arrays[t].push_back((i * 7919 + t * 31) % 10007);
  }
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ready.fetch_add(1);
      while (ready.load() < kThreads) std::this_thread::yield();
      for (int round = 0; round < 3; ++round) {
        std::reverse(arrays[t].begin(), arrays[t].end());
        safeQSort(arrays[t].data(), arrays[t].size(), sizeof(int), exclusiveCompare);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_FALSE(overlapped.load());
  EXPECT_GT(sharedTally, 0);
  for (const auto& array : arrays) EXPECT_TRUE(std::is_sorted(array.begin(), array.end()));
}

}  // namespace
