// Any bytes as a bitmap array file: read, and what is accepted written and
// read back, as the resource types and the timed cache read arrays (no
// flags), with each bitmap's palette kept, and made dense (slots by id).
#include "fuzz/gfx/FuzzRoundTrip.h"
#include "gfx/GFXBitmap.h"
#include "gfx/GFXBitmapArray.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzReadWriteRead<GFXBitmapArray>(data, size, 0, 0);
  fuzzReadWriteRead<GFXBitmapArray>(data, size, GFXBitmap::kReadPalette, GFXBitmap::kWritePalette);
  fuzzReadWriteRead<GFXBitmapArray>(data, size, GFXBitmapArray::kMakeDense, 0);
  return 0;
}
