#pragma once
// A decoding stream on arbitrary code: the first two bytes give the number
// of bytes to decode (up to 16,383), the rest is the code, copied to a
// buffer of its own size so that a read outside it is caught.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "Core/code/MemRWStream.h"

template <class Decoder>
int fuzzDecoder(const uint8_t* data, size_t size) {
  if (size < 2) {
    return 0;
  }
  uint32_t decoded = uint32_t(data[0]) | uint32_t(data[1] & 0x3F) << 8;
  size_t codeSize = size - 2;
  std::unique_ptr<uint8_t[]> code(new uint8_t[codeSize == 0 ? 1 : codeSize]);
  std::memcpy(code.get(), data + 2, codeSize);
  MemRWStream source(uint32_t(codeSize), code.get());
  Decoder reader(&source);
  std::vector<uint8_t> out(decoded);
  if (reader.read(decoded / 2, out.data())) {
    reader.read(decoded - decoded / 2, out.data() + decoded / 2);
    reader.setPosition(decoded / 3);  // backwards: decodes again from the start
  }
  return 0;
}
