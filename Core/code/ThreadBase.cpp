#include "Core/code/ThreadBase.h"

ThreadBase::ThreadBase() : stopEvent_(plat::Event::Reset::Auto, false) {}

ThreadBase::~ThreadBase() { stop(); }

int ThreadBase::run() { return stopEvent_.wait(plat::kWaitForever) ? 1 : 0; }

void ThreadBase::start() {
  if (thread_.isStarted()) return;
  stopEvent_.reset();
  if (!thread_.start([this] { return run(); })) return;
  if (priority_ >= 2) {
    thread_.setPriority(plat::ThreadPriority::Highest);
  } else if (priority_ == 1) {
    thread_.setPriority(plat::ThreadPriority::AboveNormal);
  }
}

void ThreadBase::stop() {
  if (!thread_.isStarted()) return;
  stopEvent_.set();
  exitCode_ = thread_.join();
}
