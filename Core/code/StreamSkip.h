#pragma once
// Moving a decoding stream forwards: it cannot seek, so it decodes and drops
// `distance` bytes, 500 at a time. The result is that of the last read.

#include <cstdint>

#include "Core/code/StreamIO.h"

inline bool skipByReading(StreamIO& stream, uint32_t distance) {
  uint8_t scratch[500];
  for (; distance >= sizeof scratch; distance -= sizeof scratch) {
    stream.read(sizeof scratch, scratch);
  }
  return stream.read(distance, scratch);
}
