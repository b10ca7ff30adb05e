#include "platform/Sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using plat::Event;

TEST(Event, AutoResetLetsOneWaitThrough) {
  Event event(Event::Reset::Auto);
  EXPECT_FALSE(event.wait(0));
  event.set();
  EXPECT_TRUE(event.isSet());
  EXPECT_TRUE(event.wait(0));
  EXPECT_FALSE(event.isSet());
  EXPECT_FALSE(event.wait(10));  // times out
}

TEST(Event, ManualResetStaysSetUntilReset) {
  Event event(Event::Reset::Manual, true);
  EXPECT_TRUE(event.wait(0));
  EXPECT_TRUE(event.wait(0));
  event.reset();
  EXPECT_FALSE(event.wait(0));
}

TEST(Event, SetFromAnotherThreadWakesAnEndlessWait) {
  Event event;
  std::thread setter([&] { event.set(); });
  EXPECT_TRUE(event.wait());
  setter.join();
}

TEST(Event, AutoResetReleasesOneWaiterPerSet) {
  Event event;
  std::atomic<int> through{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i)
    waiters.emplace_back([&] {
      if (event.wait()) ++through;
    });
  for (int expected = 1; expected <= 3; ++expected) {
    event.set();  // stays set until one waiter takes it, however late it comes
    while (through.load() < expected) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(through.load(), expected);
  }
  for (std::thread& t : waiters) t.join();
}

TEST(WaitForAnyEvent, GivesTheLowestSetIndexAndTakesOnlyThat) {
  Event a, b(Event::Reset::Manual), c;
  Event* events[] = {&a, &b, &c};
  EXPECT_EQ(plat::waitForAnyEvent(events, 3, 0), -1);
  c.set();
  b.set();
  EXPECT_EQ(plat::waitForAnyEvent(events, 3, 0), 1);
  EXPECT_EQ(plat::waitForAnyEvent(events, 3, 0), 1);  // manual: still set
  b.reset();
  EXPECT_EQ(plat::waitForAnyEvent(events, 3, 0), 2);
  EXPECT_EQ(plat::waitForAnyEvent(events, 3, 5), -1);

  std::thread setter([&] { a.set(); });
  EXPECT_EQ(plat::waitForAnyEvent(events, 3, plat::kWaitForever), 0);
  setter.join();
}

TEST(WaitForAnyEvent, BadListsFail) {
  Event a;
  a.set();
  Event* withNull[] = {&a, nullptr};
  EXPECT_EQ(plat::waitForAnyEvent(withNull, 2, 0), -1);
  EXPECT_EQ(plat::waitForAnyEvent(nullptr, 1, 0), -1);
  Event* one[] = {&a};
  EXPECT_EQ(plat::waitForAnyEvent(one, 0, 0), -1);
  EXPECT_TRUE(a.isSet());  // untouched
}

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads) {
  plat::CriticalSection section;
  section.enter();
  EXPECT_TRUE(section.tryEnter());  // the holder may enter again
  bool otherGotIn = true;
  std::thread other([&] { otherGotIn = section.tryEnter(); });
  other.join();
  EXPECT_FALSE(otherGotIn);
  section.leave();
  section.leave();

  int counter = 0;
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t)
    workers.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) {
        plat::CriticalSectionLock hold(section);
        plat::CriticalSectionLock again(section);
        ++counter;
      }
    });
  for (std::thread& w : workers) w.join();
  EXPECT_EQ(counter, 40000);
}

}  // namespace
