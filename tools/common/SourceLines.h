#pragma once
// The data tools' text sources of one setting a line: a key and its values,
// '#' starting a comment outside double quotes.

#include <sstream>
#include <string>

namespace tools {

// Calls parse(key, words, why) for every line with a key; `words` holds the
// rest of the line, and a line whose values are not all read is a fault.
// False at the first fault, with `error` naming its line.
template <typename ParseLine>
bool parseSourceLines(const std::string& text, std::string& error, ParseLine parse) {
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '"') quoted = !quoted;
      if (line[i] == '#' && !quoted) {
        line.resize(i);
        break;
      }
    }
    std::istringstream words(line);
    std::string key;
    if (!(words >> key)) continue;
    std::string why, rest;
    bool ok = parse(key, words, why);
    if (ok && (words >> rest)) {
      ok = false;
      why = "unexpected \"" + rest + "\"";
    }
    if (!ok) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
  }
  return true;
}

}  // namespace tools
