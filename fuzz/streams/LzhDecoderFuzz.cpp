// LZH decoder on arbitrary code. It must never read outside the code.

#include "Core/code/LZHRStream.h"
#include "fuzz/streams/DecoderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzDecoder<LZHRStream>(data, size);
}
