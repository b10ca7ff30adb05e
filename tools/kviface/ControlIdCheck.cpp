#include "tools/kviface/ControlIdCheck.h"

#include <cctype>
#include <cstring>
#include <sstream>

namespace kviface {

std::set<uint32_t> controlIds(const std::string& sourceText) {
  std::set<uint32_t> ids;
  std::istringstream lines(sourceText);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string keyword, kind, id;
    words >> keyword;
    if (keyword == "button")
      words >> kind >> id;
    else if (keyword == "text")
      words >> id;
    else
      continue;
    if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) continue;
    ids.insert(uint32_t(std::stoul(id)));
  }
  return ids;
}

namespace {

bool identifierChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

// The line's code with comments and string and character literals blanked,
// and whether it carried the mark that passes it over. `inBlock` carries a
// block comment over lines.
std::string codeOfLine(const std::string& line, bool& inBlock, bool& passedOver) {
  std::string code(line.size(), ' ');
  passedOver = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (inBlock) {
      if (line.compare(i, 2, "*/") == 0) {
        inBlock = false;
        ++i;
      }
      continue;
    }
    if (line.compare(i, 2, "//") == 0) {
      passedOver = line.find("not a control", i) != std::string::npos;
      break;
    }
    if (line.compare(i, 2, "/*") == 0) {
      inBlock = true;
      ++i;
      continue;
    }
    if (line[i] == '"' || line[i] == '\'') {
      const char quote = line[i];
      for (++i; i < line.size() && line[i] != quote; ++i)
        if (line[i] == '\\') ++i;
      continue;
    }
    code[i] = line[i];
  }
  return code;
}

}  // namespace

std::vector<std::string> strayControlIds(const std::vector<Interface>& interfaces,
                                         const std::string& codeName, const std::string& codeText) {
  std::vector<std::string> strays;
  std::istringstream lines(codeText);
  std::string line;
  bool inBlock = false;
  for (int lineNumber = 1; std::getline(lines, line); ++lineNumber) {
    bool passedOver = false;
    const std::string code = codeOfLine(line, inBlock, passedOver);
    if (passedOver) continue;
    for (size_t i = 0; i < code.size();) {
      if (!std::isdigit(static_cast<unsigned char>(code[i])) ||
          (i > 0 && identifierChar(code[i - 1]))) {
        ++i;
        continue;
      }
      size_t end = i;
      while (end < code.size() && identifierChar(code[end])) ++end;
      std::string word = code.substr(i, end - i);
      i = end;
      while (!word.empty() && std::strchr("uUlL", word.back())) word.pop_back();
      if (word.find_first_not_of("0123456789") != std::string::npos || word.size() > 9) continue;
      const uint32_t value = uint32_t(std::stoul(word));
      for (const Interface& face : interfaces) {
        if (face.ids.empty() || value < *face.ids.begin() || value > *face.ids.rbegin()) continue;
        if (!face.ids.count(value))
          strays.push_back(codeName + ":" + std::to_string(lineNumber) + ": " + word +
                           " is not a control of " + face.name);
      }
    }
  }
  return strays;
}

}  // namespace kviface
