#pragma once
// Fixed-size text fields of the messages, filled as strncpy fills them: a
// shorter text padded with zeros, a text of the full size unterminated.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace NetMsg {

inline void putText(uint8_t* at, const char* text, size_t size) {
  std::memset(at, 0, size);
  if (text) std::memcpy(at, text, strnlen(text, size));
}

// A received field as a terminated text of at most `size` characters.
inline void getText(const uint8_t* at, size_t size, char* out) {
  const size_t length = strnlen(reinterpret_cast<const char*>(at), size);
  std::memcpy(out, at, length);
  out[length] = '\0';
}

}  // namespace NetMsg
