// Any bytes as a Windows bitmap: refused, or one frame whose pixels fill
// its stride and height.

#include <cstdlib>

#include "toolbox/bitmaps/TBBmpData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TBDecodedBmp bmp;
  if (!TBReadBmpData(data, size, &bmp)) return 0;
  const TBDecodedFrame& f = bmp.frame;
  if (f.width < 1 || f.height < 1 || f.stride < f.width * bmp.bytesPerPixel) std::abort();
  if (f.pixels.size() != size_t(f.stride) * size_t(f.height)) std::abort();
  return 0;
}
