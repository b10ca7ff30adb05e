#pragma once
// The 256 colours of the shell's 8-bit images, with the same colours as
// RGB555 words for the 8-to-16-bit blitters; logical palettes that keep the
// system colours intact; making a palette the screen's.
//
// There is no palette hardware here: the system colours are a fixed table
// of ours, and realising goes through the screen binding, which the drawing
// code fills.

#include <cstdint>

struct TBPaletteEntry {
  uint8_t red = 0, green = 0, blue = 0, flags = 0;
};

class TBPalette {
 public:
  static constexpr int kEntries = 256;

  explicit TBPalette(const char* fileName = nullptr, int captureSystemColours = 0);
  TBPalette(const TBPaletteEntry* entries, int first, int count);
  TBPalette(const TBPalette& other) { Copy(other); }
  TBPalette& operator=(const TBPalette& other) {
    Copy(other);
    return *this;
  }

  void Copy(const TBPalette& other);
  // A RIFF palette file ("RIFF", "PAL ", "data", version 0x300); a bad one
  // sets error 2 and leaves the colours as they were.
  bool LoadPal(const char* name);
  void BuildRGB555Table();
  // The entry nearest the colour in first .. first + count - 1 (weights 118,
  // 75, 75; ties to the lower index); 0 for an empty range.
  int FindNearest(uint8_t red, uint8_t green, uint8_t blue, int first, int count) const;
  bool Equals(const TBPalette& other) const;  // red, green and blue; flags ignored
  // Entries 0-9 and 246-255 become the system colours; 8, 9 and 246 the 3-D
  // colours unless they hold one already. The RGB555 table is not rebuilt.
  void AdjustSystemColors();

  const uint16_t* RGB555Table() const { return rgb555_; }
  static uint16_t RGB555(const TBPaletteEntry& entry) {
    return uint16_t((entry.red >> 3) << 10 | (entry.green >> 3) << 5 | (entry.blue >> 3));
  }

  TBPaletteEntry entries[kEntries] = {};

 private:
  alignas(512) uint16_t rgb555_[kEntries] = {};
};

// The fixed system colours: the 10 lowest and 10 highest entries of the
// screen's palette, and the three 3-D colours of window frames.
extern const TBPaletteEntry kTBSystemPaletteLow[10];
extern const TBPaletteEntry kTBSystemPaletteHigh[10];
extern const TBPaletteEntry kTBButtonShadowColour, kTBLightColour, kTBButtonHighlightColour;

// A logical palette: version 0x300, 256 entries (1,032 bytes).
struct TBLogPalette {
  uint16_t version = 0x300;
  uint16_t count = TBPalette::kEntries;
  TBPaletteEntry entries[TBPalette::kEntries];
};
inline constexpr uint8_t kTBPaletteNoCollapse = 4;

// The palette with the system colours in place and the free entries (10 to
// 245) marked no-collapse and darkened until none equals an upper system
// colour. Freed with TBFree; null for a null palette or no memory.
TBLogPalette* TBMakeLogPalette(const TBPalette* palette);

enum TBRealizeFlags : uint32_t {
  kTBRealizePaintBlack = 1,
  kTBRealizeSelect = 2,
  kTBRealizeRedraw = 4,
  kTBRealizeUpdateColours = 8,
};

// How realising reaches the screen; the drawing code fills it. Without it
// the screen has no palette and nothing is treated.
struct TBPaletteScreenBinding {
  int (*paletteSize)() = nullptr;  // entries of the screen's palette (256 on an 8-bit screen)
  // Treats every window of the shell for one flag, with the palette realised.
  void (*treatWindows)(uint32_t flag, const TBLogPalette& palette) = nullptr;
};
extern TBPaletteScreenBinding TBPaletteScreen;

// Makes the palette the screen's: a palette unchanged since the last call
// with flags 0 does nothing; flags 0 means 1 | 2 | 4, and a screen without a
// 256-colour palette keeps only flag 2.
void TBRealizePalette(const TBPalette* palette, uint32_t flags);
// Forgets the realised palette (the shell's end).
void TBReleaseRealizedPalette();
