#pragma once
// The RIFF palette file that TBPalette::LoadPal reads, written whole.

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/palette/TBPalette.h"

// "RIFF", size, "PAL ", "data", size, version 0x300, count, the entries.
std::vector<uint8_t> TBBuildPalFile(const TBPaletteEntry* entries, uint16_t count);
// The same, replacing `path` atomically.
bool TBWritePalFile(const std::string& path, const TBPaletteEntry* entries, uint16_t count);
