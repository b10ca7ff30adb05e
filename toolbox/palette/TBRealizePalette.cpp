#include "toolbox/base/TBMemory.h"
#include "toolbox/palette/TBPalette.h"

namespace {

// The screen's palette as last realised; null until the first realisation.
TBLogPalette* realised = nullptr;
TBPalette lastRealised;

constexpr uint32_t kDefaultFlags = kTBRealizePaintBlack | kTBRealizeSelect | kTBRealizeRedraw;
constexpr int kFullPaletteSize = 256;

}  // namespace

void TBRealizePalette(const TBPalette* palette, uint32_t flags) {
  if (!palette) return;
  if (realised && palette->Equals(lastRealised)) {
    if (flags == 0) return;
  } else if (TBLogPalette* log = TBMakeLogPalette(palette)) {
    TBFree(realised);  // a palette that cannot be made keeps the old one
    realised = log;
    lastRealised.Copy(*palette);
  }
  if (!realised) return;
  if (flags == 0) flags = kDefaultFlags;
  const int size = TBPaletteScreen.paletteSize ? TBPaletteScreen.paletteSize() : 0;
  if (size != kFullPaletteSize) flags &= kTBRealizeSelect;
  if (!TBPaletteScreen.treatWindows) return;
  for (uint32_t flag = kTBRealizePaintBlack; flag <= kTBRealizeUpdateColours; flag <<= 1)
    if (flags & flag) TBPaletteScreen.treatWindows(flag, *realised);
}

void TBReleaseRealizedPalette() {
  TBFree(realised);
  realised = nullptr;
}
