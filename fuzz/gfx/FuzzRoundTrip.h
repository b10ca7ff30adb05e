#pragma once
// What every graphics format fuzzer checks: any bytes are read without a
// fault, and whatever is accepted is written and read back again.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Core/code/AssertLog.h"
#include "Core/code/MemRWStream.h"

template <typename Object>
void fuzzReadWriteRead(const uint8_t* data, size_t size, uint32_t readFlags, uint32_t writeFlags) {
  static const bool quiet = (AssertLog::setFlags(AssertLog::NoFile), true);
  (void)quiet;
  MemRWStream in;
  in.attachReadOnly(uint32_t(size), data);
  Object object;
  if (!object.read(&in, readFlags)) return;
  std::vector<uint8_t> bytes(size * 2 + (1 << 20));
  MemRWStream out(uint32_t(bytes.size()), bytes.data());
  if (!object.write(&out, writeFlags)) return;  // e.g. an array with an empty slot
  MemRWStream again;
  again.attachReadOnly(out.getPosition(), bytes.data());
  Object copy;
  if (!copy.read(&again, readFlags)) std::abort();
}
