#pragma once
// The string-table chunk that TBStringTable::LoadChunk reads: u16 count,
// then per string a u16 number and its text with a NUL (under 512 bytes).

#include <cstdint>
#include <string>
#include <vector>

class TBFile;

struct TBStringEntry {
  uint16_t number = 0;
  std::string text;
};

// Writes the strings, inside a chunk of `tag` when one is given. False (with
// the reason) for a text too long or with a NUL, too many strings, or a
// failed write.
bool TBWriteStringChunk(TBFile& file, const char* tag, const std::vector<TBStringEntry>& entries,
                        std::string* error);
