#pragma once
// Command-line numbers of the data tools: a whole decimal argument within a range.

#include <cstdlib>

namespace tools {

template <typename Int>
bool parseNumber(const char* text, long low, long high, Int* out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < low || value > high) return false;
  *out = Int(value);
  return true;
}

}  // namespace tools
