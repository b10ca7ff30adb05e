#pragma once
// Worker threads, and a periodic timer that calls back on a thread of its own.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace plat {

enum class ThreadPriority { Normal, AboveNormal, Highest };

class Thread {
 public:
  Thread() = default;
  ~Thread();  // joins a thread still running
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Runs `body` on a new thread. False when a thread was started and not
  // yet joined, or when no thread can be made.
  bool start(std::function<int()> body);
  // Waits for the body to return and gives its result; 0 without a thread.
  int join();
  bool isStarted() const { return worker_.joinable(); }  // started and not joined
  // Best effort: raising a priority needs rights an ordinary user may lack.
  bool setPriority(ThreadPriority priority);
  uint32_t id() const { return id_; }  // the system's id of the thread, 0 without

 private:
  std::thread worker_;
  uint32_t id_ = 0;
  int result_ = 0;
};

uint32_t currentThreadId();
uint32_t currentProcessId();

// Calls back every `period` milliseconds on a thread of its own, keeping
// the rhythm (a late call does not shift the later ones, but a timer that
// falls more than a period behind starts counting again from now).
class PeriodicTimer {
 public:
  PeriodicTimer() = default;
  ~PeriodicTimer();
  PeriodicTimer(const PeriodicTimer&) = delete;
  PeriodicTimer& operator=(const PeriodicTimer&) = delete;

  // False when the timer runs already, the period is 0 or no thread can be made.
  bool start(uint32_t periodMs, std::function<void()> callback);
  // Waits for a callback in progress to return. Called from the callback
  // itself it only asks the timer to end after it.
  void stop();
  bool isRunning() const { return running_.load(); }

 private:
  void run(uint32_t periodMs);

  std::thread worker_;
  std::function<void()> callback_;
  std::mutex lock_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::atomic<bool> running_{false};
};

}  // namespace plat
