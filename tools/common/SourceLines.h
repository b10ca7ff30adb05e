#pragma once
// The data tools' text sources of one setting a line: a key and its values,
// '#' starting a comment outside double quotes.

#include <sstream>
#include <string>

namespace tools {

// Calls read(line, why) for every line of the text as it stands. False at
// the first line it refuses, with `error` naming the line and the reason.
template <typename ReadLine>
bool readTextLines(const std::string& text, std::string& error, ReadLine read) {
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    std::string why;
    if (!read(line, why)) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
  }
  return true;
}

// Calls parse(key, words, why) for every line with a key; `words` holds the
// rest of the line, and a line whose values are not all read is a fault.
// False at the first fault, with `error` naming its line.
template <typename ParseLine>
bool parseSourceLines(const std::string& text, std::string& error, ParseLine parse) {
  return readTextLines(text, error, [&parse](std::string& line, std::string& why) {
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
    if (!(words >> key)) return true;
    std::string rest;
    if (!parse(key, words, why)) return false;
    if (words >> rest) {
      why = "unexpected \"" + rest + "\"";
      return false;
    }
    return true;
  });
}

}  // namespace tools
