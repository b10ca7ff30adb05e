#include "shell/squads/FirstNames.h"

#include "toolbox/random/TBRandom.h"

#include <cstring>
#include <string>
#include <vector>

namespace squads {

namespace {

constexpr int kDrawsBeforeStartingOver = 100;

const std::vector<std::string>& names() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out;
    const char* p = kFirstNameSource;
    while (*p) {
      const char* end = strchr(p, '\n');
      std::string line(p, end ? size_t(end - p) : strlen(p));
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line[0] != '#') out.push_back(line);
      if (!end) break;
      p = end + 1;
    }
    out.resize(kFirstNameCount);
    return out;
  }();
  return list;
}

std::vector<uint32_t>& given() {
  static std::vector<uint32_t> list;
  return list;
}

bool WasGiven(uint32_t index) {
  for (uint32_t g : given())
    if (g == index) return true;
  return false;
}

}  // namespace

const char* FirstName(uint32_t index) {
  return index < kFirstNameCount ? names()[index].c_str() : "";
}

void ForgetGivenNames() { given().clear(); }

void UniqueFirstName(char* destination, size_t size) {
  for (;;) {
    for (int draw = 0; draw < kDrawsBeforeStartingOver; ++draw) {
      uint32_t index = TBRandom::Next() % kFirstNameCount;
      if (WasGiven(index)) continue;
      given().push_back(index);
      if (size == 0) return;
      const char* name = FirstName(index);
      size_t n = strnlen(name, size - 1);
      memcpy(destination, name, n);
      destination[n] = '\0';
      return;
    }
    ForgetGivenNames();
  }
}

}  // namespace squads
