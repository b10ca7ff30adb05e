#pragma once
// Events (auto and manual reset, waits with a time-out, a wait for any of
// several) and recursive critical sections.

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace plat {

constexpr uint32_t kWaitForever = 0xFFFFFFFFu;

class Event {
 public:
  enum class Reset {
    Auto,   // a wait that sees it set clears it: one waiter goes on per set
    Manual  // stays set until reset: every waiter goes on
  };
  explicit Event(Reset reset = Reset::Auto, bool signalled = false);
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void set();
  void reset();
  bool wait(uint32_t timeoutMs = kWaitForever);  // true when signalled, false on time-out
  bool isSet() const;

 private:
  friend int waitForAnyEvent(Event* const* events, size_t count, uint32_t timeoutMs);
  bool takeLocked();  // with the event lock held

  const Reset reset_;
  bool signalled_;
};

// Waits until one of `events` is set and returns its index (the lowest
// when several are; only that one is taken when it is auto-reset). -1 on
// time-out, or when the list is empty or holds a null.
int waitForAnyEvent(Event* const* events, size_t count, uint32_t timeoutMs);

// A lock the holding thread may take again; each enter needs its leave.
class CriticalSection {
 public:
  void enter() { lock_.lock(); }
  bool tryEnter() { return lock_.try_lock(); }
  void leave() { lock_.unlock(); }

 private:
  std::recursive_mutex lock_;
};

// Holds a critical section for the life of the object.
class CriticalSectionLock {
 public:
  explicit CriticalSectionLock(CriticalSection& section) : section_(section) { section_.enter(); }
  ~CriticalSectionLock() { section_.leave(); }
  CriticalSectionLock(const CriticalSectionLock&) = delete;
  CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

 private:
  CriticalSection& section_;
};

}  // namespace plat
