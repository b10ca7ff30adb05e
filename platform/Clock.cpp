#include "platform/Clock.h"

#include <time.h>
#include <atomic>
#include <cerrno>

namespace plat {

namespace {

uint64_t monotonicNs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

uint32_t realTick() { return static_cast<uint32_t>(monotonicNs() / 1000000u); }

std::atomic<TickSource> tickSource{nullptr};

}  // namespace

uint32_t tickMs() {
  TickSource source = tickSource.load(std::memory_order_acquire);
  return source ? source() : realTick();
}

void setTickSource(TickSource source) { tickSource.store(source, std::memory_order_release); }

uint64_t highResCounter() { return monotonicNs(); }

uint64_t highResFrequency() { return 1000000000u; }

void sleepMs(uint32_t ms) {
  timespec wait{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {}
}

}  // namespace plat
