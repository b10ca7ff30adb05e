#pragma once
// The toolkit's string routines on NUL-terminated 8-bit strings. Each one
// takes null pointers without harm, as stated beside it.

#include <cstddef>

size_t TBStrLen(const char* s);  // 0 for null
// Copies src with its terminator (null src: an empty string) and returns the
// terminator written, for chaining; null dst copies nothing and returns null.
char* TBStrCpy(char* dst, const char* src);
// Copies up to n characters; terminates only when fewer than n were copied.
// Returns the position just past the last character written (dst when
// either pointer is null).
char* TBStrNCpy(char* dst, const char* src, size_t n);
// Appends src to dst; returns TBStrCpy's result, null (and no change) when
// either is null.
char* TBStrCat(char* dst, const char* src);
// Unsigned byte differences of the first differing pair; null a gives -1
// unless b is null too (0); null b gives 1.
int TBStrCmp(const char* a, const char* b);
int TBStrICmp(const char* a, const char* b);  // A-Z folded to a-z
int TBStrNCmp(const char* a, const char* b, size_t n);
// First c in s; null when absent, s is null or c is the terminator.
char* TBStrChr(const char* s, int c);
char* TBStrIChr(const char* s, int c);
// Last c in s; c = 0 gives the terminator.
char* TBStrRChr(const char* s, int c);
// Skips bytes of signed value up to 32, takes one '-', then decimal digits.
// No '+'. Overflow wraps around.
int TBAtoi(const char* s);
// The file-name part of a path (after the last '\' or '/', else after the
// last ':') when it holds a '.', else the path's terminator.
const char* TBGetFileName(const char* path);
