// Any bytes as a bitmap array file: read, and what is accepted written and read back.
#include "fuzz/gfx/FuzzRoundTrip.h"
#include "gfx/GFXBitmapArray.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzReadWriteRead<GFXBitmapArray>(data, size, 1, 1);
  return 0;
}
