#pragma once
// A block of statistics counters whose entry 0 reads the milliseconds since
// the last reset.

#include "platform/Clock.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace GenNet {

template <size_t N>
class StatCounters {
 public:
  StatCounters() { reset(); }
  uint32_t& operator[](size_t index) { return counts_[index]; }
  void reset() {
    counts_.fill(0);
    resetAt_ = plat::tickMs();
  }
  // All N counters into `out`, entry 0 the time since the reset.
  void copyTo(uint32_t* out) {
    counts_[0] = plat::tickMs() - resetAt_;
    std::memcpy(out, counts_.data(), sizeof counts_);
  }

 private:
  std::array<uint32_t, N> counts_;
  uint32_t resetAt_ = 0;
};

}  // namespace GenNet
