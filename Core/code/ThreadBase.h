#pragma once
// The base of an object that owns one worker thread and its stop event.
// start() runs run() on a new thread; stop() signals the stop event and
// waits for run() to return. The event resets itself when a wait sees it,
// and start() clears it, so a stop never carries over into the next run.
//
// A subclass stops the thread in its own destructor: by the time the base
// destructor runs, the subclass's run() must no longer be running.

#include "platform/Sync.h"
#include "platform/Thread.h"

#include <cstdint>

class ThreadBase {
 public:
  ThreadBase();
  virtual ~ThreadBase();  // stop()

  // The thread body; its result is the thread's exit code. The base body
  // waits for the stop event and returns 1. Overrides must return when the
  // stop event is signalled.
  virtual int run();
  virtual void start();  // nothing when a thread runs already
  virtual void stop();   // nothing without a thread

  bool isRunning() const { return thread_.isStarted(); }  // started and not yet stopped
  uint32_t threadId() const { return thread_.id(); }
  int exitCode() const { return exitCode_; }  // of the last thread stopped

 protected:
  plat::Event& stopEvent() { return stopEvent_; }

  // 0 normal, 1 above normal, 2 and more the highest normal priority;
  // raising it is best effort, as an ordinary user may lack the right.
  int32_t priority_ = 0;

 private:
  plat::Thread thread_;
  plat::Event stopEvent_;
  int exitCode_ = 0;
};
