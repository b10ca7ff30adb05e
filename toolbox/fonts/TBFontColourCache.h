#pragma once
// Palette indexes of blended colours for anti-aliased text in 8-bit
// buffers: one entry per RGB555 value, filled on first use with the nearest
// of the free palette entries. The cache follows one palette; when a buffer
// brings another, the entries whose index now holds another colour go.

#include <cstdint>

class TBPalette;

namespace TBFontColourCache {

// Brings the cache up to the palette's colours.
void Follow(const TBPalette& palette);
// The entry of the palette nearest the RGB555 colour, from the cache.
uint8_t Lookup(const TBPalette& palette, uint16_t rgb555);
void Free();

}  // namespace TBFontColourCache
