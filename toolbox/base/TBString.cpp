#include "toolbox/base/TBString.h"

#include <cstdint>

namespace {

unsigned char lowerByte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

template <typename Fold>
int compare(const char* a, const char* b, size_t limit, Fold fold) {
  if (!a) return b ? -1 : 0;
  if (!b) return 1;
  for (size_t i = 0; i < limit; ++i) {
    const int ca = fold(static_cast<unsigned char>(a[i]));
    const int cb = fold(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca - cb;
    if (ca == 0) break;
  }
  return 0;
}

unsigned char same(unsigned char c) { return c; }

}  // namespace

size_t TBStrLen(const char* s) {
  size_t n = 0;
  if (s)
    while (s[n]) ++n;
  return n;
}

char* TBStrCpy(char* dst, const char* src) {
  if (!dst) return nullptr;
  if (src)
    while (*src) *dst++ = *src++;
  *dst = '\0';
  return dst;
}

char* TBStrNCpy(char* dst, const char* src, size_t n) {
  if (!dst || !src) return dst;
  size_t i = 0;
  for (; i < n && src[i]; ++i) dst[i] = src[i];
  if (i < n) dst[i] = '\0';
  return dst + i;
}

char* TBStrCat(char* dst, const char* src) {
  if (!dst || !src) return nullptr;
  return TBStrCpy(dst + TBStrLen(dst), src);
}

int TBStrCmp(const char* a, const char* b) { return compare(a, b, SIZE_MAX, same); }
int TBStrICmp(const char* a, const char* b) { return compare(a, b, SIZE_MAX, lowerByte); }
int TBStrNCmp(const char* a, const char* b, size_t n) {
  return n == 0 ? 0 : compare(a, b, n, same);
}

char* TBStrChr(const char* s, int c) {
  if (!s || static_cast<char>(c) == '\0') return nullptr;
  for (; *s; ++s)
    if (*s == static_cast<char>(c)) return const_cast<char*>(s);
  return nullptr;
}

char* TBStrIChr(const char* s, int c) {
  if (!s || static_cast<char>(c) == '\0') return nullptr;
  const unsigned char wanted = lowerByte(static_cast<unsigned char>(c));
  for (; *s; ++s)
    if (lowerByte(static_cast<unsigned char>(*s)) == wanted) return const_cast<char*>(s);
  return nullptr;
}

char* TBStrRChr(const char* s, int c) {
  if (!s) return nullptr;
  for (const char* p = s + TBStrLen(s);; --p) {
    if (*p == static_cast<char>(c)) return const_cast<char*>(p);
    if (p == s) return nullptr;
  }
}

int TBAtoi(const char* s) {
  if (!s) return 0;
  while (*s != '\0' && static_cast<signed char>(*s) <= 32) ++s;
  const bool negative = *s == '-';
  if (negative) ++s;
  uint32_t value = 0;  // wraps around on overflow
  for (; *s >= '0' && *s <= '9'; ++s) value = value * 10u + static_cast<uint32_t>(*s - '0');
  return static_cast<int>(negative ? 0u - value : value);
}

const char* TBGetFileName(const char* path) {
  if (!path) return "";
  const char* name = path;
  const char* lastSlash = nullptr;
  const char* lastColon = nullptr;
  for (const char* p = path; *p; ++p) {
    if (*p == '\\' || *p == '/') lastSlash = p;
    if (*p == ':') lastColon = p;
  }
  if (lastSlash)
    name = lastSlash + 1;
  else if (lastColon)
    name = lastColon + 1;
  return TBStrChr(name, '.') ? name : path + TBStrLen(path);
}
