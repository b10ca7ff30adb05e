#pragma once
// Whether bytes are well-formed UTF-8: no stray continuation byte, no
// overlong form, no surrogate, nothing above U+10FFFF and no sequence cut
// off at the end.

#include <cstddef>
#include <cstdint>
#include <string_view>

// The offset of the first byte that does not begin a well-formed sequence,
// or the text's size when every sequence is whole.
inline size_t firstInvalidUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const size_t size = text.size();
  size_t at = 0;
  while (at < size) {
    const uint8_t lead = bytes[at];
    if (lead < 0x80) {
      ++at;
      continue;
    }
    // The sequence's length and the range of its second byte: narrower
    // than 80-BF after E0 and F0 (overlong), ED (surrogates) and F4 (past
    // U+10FFFF).
    size_t length = 0;
    uint8_t low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return at;  // a continuation byte, C0, C1 or F5 to FF
    }
    if (size - at < length || bytes[at + 1] < low || bytes[at + 1] > high) return at;
    for (size_t k = 2; k < length; ++k) {
      if ((bytes[at + k] & 0xC0) != 0x80) return at;
    }
    at += length;
  }
  return size;
}

inline bool isValidUtf8(std::string_view text) { return firstInvalidUtf8(text) == text.size(); }
