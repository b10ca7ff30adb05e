#pragma once
// The one clock of the program: a 32-bit millisecond tick that wraps (about
// every 49.7 days), which tests can replace; a high-resolution counter; sleep.

#include <cstdint>

namespace plat {

uint32_t tickMs();

using TickSource = uint32_t (*)();
void setTickSource(TickSource source);  // nullptr restores the real tick

// later - earlier as a signed count, right across a wrap of the tick.
inline int32_t tickDiff(uint32_t later, uint32_t earlier) {
  return static_cast<int32_t>(later - earlier);
}

uint64_t highResCounter();    // monotonic, in units of highResFrequency()
uint64_t highResFrequency();  // counts per second

void sleepMs(uint32_t ms);

}  // namespace plat
