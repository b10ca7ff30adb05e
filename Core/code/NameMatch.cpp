#include "Core/code/NameMatch.h"

#include <cstring>
#include <string>

#include "Core/code/AsciiCase.h"

bool matchWildcard(const char* pattern, const char* name, bool exactCase) {
  while (*pattern != '\0' && *name != '\0') {
    if (*pattern == '*') {
      ++pattern;
      // Every place where the pattern's next character occurs (compared
      // exactly) is tried in turn; a closing '*' takes the rest of the name.
      for (const char* at = name; *at != '\0'; ++at) {
        if (*pattern == '\0') {
          return true;
        }
        if (*at == *pattern && matchWildcard(pattern, at, exactCase)) {
          return true;
        }
      }
      return false;
    }
    if (*pattern != '?') {
      bool same = exactCase ? *pattern == *name : asciiLower(*pattern) == asciiLower(*name);
      if (!same) {
        return false;
      }
    }
    ++pattern;
    ++name;
  }
  return *pattern == '\0' && *name == '\0';
}

NameMatchList::NameMatchList(int maximum, const char* pattern) : maximum_(maximum), names_(5) {
  if (pattern != nullptr) {
    size_t length = std::strlen(pattern);
    pattern_ = new char[length + 1];
    for (size_t i = 0; i <= length; ++i) {
      pattern_[i] = asciiLower(pattern[i]);
    }
  }
}

NameMatchList::~NameMatchList() { delete[] pattern_; }

bool NameMatchList::add(const char* name, bool exactCase) {
  if (names_.count() >= maximum_) {
    return false;
  }
  std::string copy(name);  // any length
  for (char& c : copy) {
    c = asciiLower(c);
  }
  if (matchWildcard(pattern_ != nullptr ? pattern_ : "*", copy.c_str(), exactCase)) {
    names_.push_back(name);
  }
  return true;
}
