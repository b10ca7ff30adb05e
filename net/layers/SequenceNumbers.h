#pragma once
// The message layer's 12-bit wrapping sequence numbers against 32-bit ones.

#include <cstdint>

namespace GenNet {

// The 32-bit number nearest `reference` whose low 12 bits are `value`.
inline uint32_t unwrapSequence(uint32_t value, uint32_t reference) {
  uint32_t candidate = (value & 0xFFFu) + (reference & ~0xFFFu);
  if (candidate < reference && reference - candidate > 2047) candidate += 4096;
  if (candidate > reference && candidate - reference > 2047) candidate -= 4096;
  return candidate;
}

// Orders numbers that lie within 2^31 of each other, across the 32-bit wrap.
inline int32_t sequenceDiff(uint32_t a, uint32_t b) { return int32_t(a - b); }

}  // namespace GenNet
