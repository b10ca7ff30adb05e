#include "Core/code/NameMatch.h"

#include <cstring>
#include <string>

namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

}  // namespace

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
      bool same = exactCase ? *pattern == *name : upper(*pattern) == upper(*name);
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
      pattern_[i] = lower(pattern[i]);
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
    c = lower(c);
  }
  if (matchWildcard(pattern_ != nullptr ? pattern_ : "*", copy.c_str(), exactCase)) {
    names_.push_back(name);
  }
  return true;
}
