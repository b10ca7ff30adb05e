#pragma once
// The fuzz input as a persistent object: the first byte picks the version word, the rest is the
// object's data behind a "PERS" block header of the class, so that the fuzzer spends its time in
// the class's reader rather than in the block wrapper.

#include <cstdint>
#include <cstring>
#include <vector>

#include "Core/code/AssertLog.h"
#include "Core/code/MemRWStream.h"
#include "Core/code/Persistent.h"

namespace shapefuzz {

inline Persistent::Base* loadWrapped(const char* className, const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    AssertLog::setFlags(AssertLog::NoFile);
    return true;
  }();
  (void)quiet;
  if (size < 1 || size > (1 << 20)) return nullptr;
  const uint32_t length = uint32_t(std::strlen(className));
  const uint32_t nameBytes = (length + 1) & ~1u;
  const uint32_t body = 2 + nameBytes + 4 + uint32_t(size - 1);
  std::vector<uint8_t> block(8 + body + 1, 0);
  std::memcpy(block.data(), "PERS", 4);
  for (int i = 0; i < 4; ++i) block[4 + i] = uint8_t(body >> (8 * i));
  block[8] = uint8_t(length);
  block[9] = uint8_t(length >> 8);
  std::memcpy(block.data() + 10, className, length);
  block[10 + nameBytes] = data[0] % 10;  // the version word
  std::memcpy(block.data() + 14 + nameBytes, data + 1, size - 1);
  MemRWStream stream;
  stream.attachReadOnly(uint32_t(block.size()), block.data());
  int32_t error = 0;
  return Persistent::Base::load(stream, &error);
}

}  // namespace shapefuzz
