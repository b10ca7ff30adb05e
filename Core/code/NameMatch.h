#pragma once
// Name patterns: '*' stands for any run of characters (at least one when it
// ends the pattern), '?' for any one character.

#include <cstdint>

#include "Core/code/Vector.h"

bool matchWildcard(const char* pattern, const char* name, bool exactCase);

// Collects the names that match a pattern, up to a maximum count. The names
// are kept as the pointers offered, not copied.
class NameMatchList {
 public:
  explicit NameMatchList(int maximum, const char* pattern = nullptr);
  ~NameMatchList();
  NameMatchList(const NameMatchList&) = delete;
  NameMatchList& operator=(const NameMatchList&) = delete;

  // False when the list is already full; otherwise true, the name kept when
  // it matches.
  bool add(const char* name, bool exactCase);

  std::ptrdiff_t count() const { return names_.count(); }
  const char* at(std::ptrdiff_t i) const { return *names_.at(i); }

 private:
  char* pattern_ = nullptr;  // lower case
  int maximum_;
  Vector<const char*> names_;
};
