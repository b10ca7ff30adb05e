#include "platform/Sync.h"

#include <chrono>
#include <condition_variable>

namespace plat {

namespace {

// All events share one lock and one condition: a wait for any of several
// events then needs no bookkeeping, and the program has only a few events
// and threads, so waking every waiter on a set costs nothing that matters.
// Both live until the process ends and are never destroyed: a worker thread
// may still be waiting on them while the program's statics are torn down.
std::mutex& eventLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

std::condition_variable& eventChanged() {
  static std::condition_variable* changed = new std::condition_variable;
  return *changed;
}

template <typename Ready>
bool waitUntil(std::unique_lock<std::mutex>& hold, uint32_t timeoutMs, Ready ready) {
  if (timeoutMs == kWaitForever) {
    eventChanged().wait(hold, ready);
    return true;
  }
  return eventChanged().wait_for(hold, std::chrono::milliseconds(timeoutMs), ready);
}

}  // namespace

Event::Event(Reset reset, bool signalled) : reset_(reset), signalled_(signalled) {}

void Event::set() {
  {
    std::lock_guard<std::mutex> hold(eventLock());
    signalled_ = true;
  }
  eventChanged().notify_all();
}

void Event::reset() {
  std::lock_guard<std::mutex> hold(eventLock());
  signalled_ = false;
}

bool Event::isSet() const {
  std::lock_guard<std::mutex> hold(eventLock());
  return signalled_;
}

bool Event::takeLocked() {
  if (!signalled_) return false;
  if (reset_ == Reset::Auto) signalled_ = false;
  return true;
}

bool Event::wait(uint32_t timeoutMs) {
  std::unique_lock<std::mutex> hold(eventLock());
  return waitUntil(hold, timeoutMs, [this] { return takeLocked(); });
}

int waitForAnyEvent(Event* const* events, size_t count, uint32_t timeoutMs) {
  if (!events || count == 0) return -1;
  for (size_t i = 0; i < count; ++i)
    if (!events[i]) return -1;
  int taken = -1;
  std::unique_lock<std::mutex> hold(eventLock());
  waitUntil(hold, timeoutMs, [&] {
    for (size_t i = 0; i < count; ++i) {
      if (events[i]->takeLocked()) {
        taken = static_cast<int>(i);
        return true;
      }
    }
    return false;
  });
  return taken;
}

}  // namespace plat
