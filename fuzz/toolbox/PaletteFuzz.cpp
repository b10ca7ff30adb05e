// Any bytes as a RIFF palette: a load either succeeds or leaves the colours
// as they were.

#include <cstdlib>

#include "fuzz/toolbox/FuzzFile.h"
#include "toolbox/palette/TBPalette.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzFile file("pal", data, size);
  TBPalette palette;
  palette.entries[7] = {1, 2, 3, 0};
  const TBPalette before(palette);
  if (!palette.LoadPal(file.path()) && !palette.Equals(before)) std::abort();
  palette.FindNearest(size ? data[0] : 0, 10, 200, 0, 256);
  return 0;
}
