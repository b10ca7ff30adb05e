#include "platform/Thread.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <future>
#include <system_error>

#include "platform/AudioThread.h"

namespace plat {

namespace {
// The timer whose callback this thread runs, if any.
thread_local const PeriodicTimer* timerOfThisThread = nullptr;
}  // namespace

uint32_t currentThreadId() { return static_cast<uint32_t>(gettid()); }
uint32_t currentProcessId() { return static_cast<uint32_t>(getpid()); }

Thread::~Thread() { join(); }

bool Thread::start(std::function<int()> body) {
  if (worker_.joinable() || !body) return false;
  std::promise<uint32_t> started;
  std::future<uint32_t> startedId = started.get_future();
  try {
    worker_ = std::thread([this, body = std::move(body), started = std::move(started)]() mutable {
      started.set_value(currentThreadId());
      result_ = body();
      releaseAudioContext();
    });
  } catch (const std::system_error&) {
    return false;
  }
  id_ = startedId.get();
  return true;
}

int Thread::join() {
  if (!worker_.joinable()) return 0;
  worker_.join();
  id_ = 0;
  return result_;
}

bool Thread::setPriority(ThreadPriority priority) {
  if (!worker_.joinable() || id_ == 0) return false;
  // Priorities are steps above the niceness the program was started with,
  // so that Normal gives back what an ordinary user was given, not nice 0,
  // which a user started at a raised niceness may not ask for.
  errno = 0;
  int startedWith = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
  if (startedWith == -1 && errno != 0) startedWith = 0;
  int raise = priority == ThreadPriority::Highest       ? 10
              : priority == ThreadPriority::AboveNormal ? 5
                                                        : 0;
  int nice = std::max(startedWith - raise, -20);
  return setpriority(PRIO_PROCESS, static_cast<id_t>(id_), nice) == 0;
}

PeriodicTimer::~PeriodicTimer() {
  stop();
  // Destroyed by its own callback: the thread cannot wait for itself.
  if (timerOfThisThread == this) worker_.detach();
}

bool PeriodicTimer::start(uint32_t periodMs, std::function<void()> callback) {
  if (periodMs == 0 || !callback) return false;
  if (worker_.joinable()) {
    if (timerOfThisThread == this) return false;
    bool ending;
    {
      std::lock_guard<std::mutex> hold(lock_);
      ending = stopping_;
    }
    if (!ending) return false;  // still running
    worker_.join();             // stopped from its own callback: finish it off
  }
  callback_ = std::move(callback);
  stopping_ = false;
  running_ = true;
  try {
    worker_ = std::thread([this, periodMs] {
      run(periodMs);
      releaseAudioContext();
    });
  } catch (const std::system_error&) {
    running_ = false;
    return false;
  }
  return true;
}

void PeriodicTimer::stop() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (timerOfThisThread != this && worker_.joinable()) worker_.join();
}

void PeriodicTimer::run(uint32_t periodMs) {
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::milliseconds(periodMs);
  auto next = Clock::now() + period;
  timerOfThisThread = this;
  std::unique_lock<std::mutex> hold(lock_);
  while (!wake_.wait_until(hold, next, [this] { return stopping_; })) {
    hold.unlock();
    callback_();
    hold.lock();
    next += period;
    auto now = Clock::now();
    if (now > next + period) next = now + period;
  }
  running_ = false;
}

}  // namespace plat
