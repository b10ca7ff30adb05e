// Any bytes as a bitmap file: read, and what is accepted written and read back.
#include "fuzz/gfx/FuzzRoundTrip.h"
#include "gfx/GFXBitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzReadWriteRead<GFXBitmap>(data, size, 1, 1);
  return 0;
}
