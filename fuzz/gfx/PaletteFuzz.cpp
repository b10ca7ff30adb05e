// Any bytes as a palette file: read, and what is accepted written and read back.
#include "fuzz/gfx/FuzzRoundTrip.h"
#include "gfx/GFXPalette.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzReadWriteRead<GFXPalette>(data, size, 0, 0);
  return 0;
}
