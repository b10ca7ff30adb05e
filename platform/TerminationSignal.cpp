#include "platform/TerminationSignal.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <atomic>
#include <csignal>

namespace plat {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

std::atomic<bool> requested{false};
int wakeRead = -1, wakeWrite = -1;

void onSignal(int signal) {
  if (requested.exchange(true)) {
    // The second: the default ends the process, with the signal as its status.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  if (wakeWrite >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t written = write(wakeWrite, &byte, 1);
  }
}

bool makeWakePipe() {
  if (wakeRead >= 0) return true;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  wakeRead = ends[0];
  wakeWrite = ends[1];
  return true;
}

}  // namespace

bool watchTerminationSignals() {
  static_assert(std::atomic<bool>::is_always_lock_free);
  if (!makeWakePipe()) return false;
  struct sigaction action = {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  bool ok = true;
  for (int signal : kSignals) ok = sigaction(signal, &action, nullptr) == 0 && ok;
  return ok;
}

bool terminationRequested() { return requested.load(std::memory_order_relaxed); }

void sleepUnlessTerminated(unsigned ms) {
  if (terminationRequested()) return;
  if (wakeRead < 0) {
    usleep(ms * 1000u);
    return;
  }
  pollfd wake = {wakeRead, POLLIN, 0};
  // The byte stays in the pipe: every later wait returns at once as well.
  poll(&wake, 1, int(ms));
}

}  // namespace plat
