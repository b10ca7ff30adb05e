#pragma once
// The game's text table file ("data\simstring.dat"): the texts that the
// program shows, by number. Little-endian:
//
//   "USTR"              magic
//   u32 version         1
//   u32 count           number of texts
//   count x { u32 number, u32 offset, u32 length }   ascending numbers
//   text bytes          UTF-8, without terminators; offsets from the file start
//
// tools/textc writes it from data/texts/strings.txt; the program reads it
// on first use.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

using TextTable = std::map<uint32_t, std::string>;

constexpr uint32_t kTextTableVersion = 1;

std::vector<uint8_t> encodeTextTable(const TextTable& texts);

// Checks every count, offset and length against the size, every text for
// well-formed UTF-8 and that no bytes follow the last text; on failure
// `out` is left as it was and `error` (when given) says why.
bool decodeTextTable(const uint8_t* data, size_t size, TextTable& out, std::string* error);
