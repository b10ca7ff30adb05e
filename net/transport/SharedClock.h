#pragma once
// The library's millisecond clock: read once at the start of every transport
// poll, so that everything one poll does sees the same time.

#include <cstdint>

namespace GenNet {

uint32_t sharedClock();
void updateSharedClock();  // from plat::tickMs; 0 and 1 read as 2

// now - then in ms; a difference of 2^31 - 1 or more (then lies in the
// future) counts as 0.
inline uint32_t msSince(uint32_t now, uint32_t then) {
  uint32_t elapsed = now - then;
  return elapsed >= 0x7FFFFFFFu ? 0 : elapsed;
}

// True when `then` lies in the future as the clock reads it.
inline bool isFuture(uint32_t now, uint32_t then) { return now - then >= 0x7FFFFFFFu; }

}  // namespace GenNet
