// Any bytes as a bitmap file: read, and what is accepted written and read
// back, with the flags of the resource types (the palette kept) and of the
// timed cache's loader (none).
#include "fuzz/gfx/FuzzRoundTrip.h"
#include "gfx/GFXBitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzReadWriteRead<GFXBitmap>(data, size, GFXBitmap::kReadPalette, GFXBitmap::kWritePalette);
  fuzzReadWriteRead<GFXBitmap>(data, size, 0, 0);
  return 0;
}
