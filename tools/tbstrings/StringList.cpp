#include "tools/tbstrings/StringList.h"

#include <set>
#include <sstream>

#include "tools/common/ParseNumber.h"

namespace {

bool unescape(const std::string& in, std::string* out) {
  out->clear();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\') {
      *out += in[i];
      continue;
    }
    if (++i == in.size()) return false;
    if (in[i] == 'n')
      *out += '\n';
    else if (in[i] == '\\')
      *out += '\\';
    else
      return false;
  }
  return true;
}

}  // namespace

bool parseStringList(const std::string& text, std::vector<TBStringEntry>* entries,
                     std::string* error) {
  std::istringstream lines(text);
  std::string line;
  std::set<long> seen;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    const size_t space = line.find_first_of(" \t", start);
    const std::string digits = line.substr(start, space - start);
    long value = 0;
    auto fail = [&](const std::string& why) {
      *error = "line " + std::to_string(number) + ": " + why;
      return false;
    };
    if (!tools::parseNumber(digits.c_str(), 1, 65535, &value))
      return fail("a string starts with its number, 1 to 65535");
    if (!seen.insert(value).second) return fail("number " + digits + " was given before");
    TBStringEntry entry;
    entry.number = uint16_t(value);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (!unescape(rest, &entry.text)) return fail("only \\n and \\\\ are escapes");
    entries->push_back(std::move(entry));
  }
  return true;
}
