// Any bytes as a toolkit bitmap file (or, failing that, a Windows bitmap):
// loading every frame gives frames within their sizes or none.

#include <cstdlib>

#include "fuzz/toolbox/FuzzFile.h"
#include "toolbox/bitmaps/TBBitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzFile file("tbb", data, size);
  for (uint32_t options : {0u, uint32_t(kTBBitmapHeaderFirst | kTBBitmapNoOffsets)}) {
    TBBitmap* bitmap = TBBitmap::Create(file.path(), options);
    if (bitmap == nullptr) continue;
    for (int32_t i = 0; i < bitmap->frameCount() && i < 64; ++i) {
      const TBBitmapFrame* f = bitmap->GetFrame(i);
      if (f != nullptr && (f->stride < f->width * f->bytesPerPixel || f->pixels == nullptr))
        std::abort();
    }
    bitmap->Release();
  }
  return 0;
}
