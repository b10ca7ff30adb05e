#pragma once
// Names compared without regard to case: only the ASCII letters fold, so the
// answer never depends on the locale.

#include <cstddef>

inline char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

inline bool equalIgnoringCase(const char* a, const char* b) {
  for (; asciiLower(*a) == asciiLower(*b); ++a, ++b) {
    if (*a == '\0') return true;
  }
  return false;
}

// The first `length` characters of both, which must hold that many.
inline bool equalIgnoringCase(const char* a, const char* b, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  }
  return true;
}

// Negative, zero or positive as `a` sorts before, with or after `b`, the
// folded characters taken as unsigned.
inline int compareIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && asciiLower(*a) == asciiLower(*b); ++a, ++b) {}
  return int((unsigned char)asciiLower(*a)) - int((unsigned char)asciiLower(*b));
}
