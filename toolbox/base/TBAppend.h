#pragma once
// Little-endian fields appended to a file image being built.

#include <cstdint>
#include <vector>

#include "Core/code/LittleEndian.h"

inline void TBAppendU16(std::vector<uint8_t>& out, uint16_t value) {
  out.resize(out.size() + 2);
  putU16(&out[out.size() - 2], value);
}
inline void TBAppendU32(std::vector<uint8_t>& out, uint32_t value) {
  out.resize(out.size() + 4);
  putU32(&out[out.size() - 4], value);
}
