#pragma once
// The characters of the Windows Latin-1 code page (1252) as Unicode, for
// the tools that rasterise outline fonts.

#include <cstdint>

namespace tools {

// The code point of a byte of code page 1252; 0 where it has no character.
inline uint32_t unicodeOfCp1252(int character) {
  // 0x80 to 0x9F differ from Latin-1.
  static constexpr uint32_t kHigh[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  if (character >= 0x80 && character <= 0x9F) return kHigh[character - 0x80];
  return uint32_t(character);
}

}  // namespace tools
