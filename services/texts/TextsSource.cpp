#include "services/texts/TextsSource.h"

#include <charconv>

#include "Core/code/Utf8.h"

namespace {

bool unescape(std::string_view text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out.push_back(text[i]);
      continue;
    }
    if (++i == text.size()) return false;
    switch (text[i]) {
      case 'n': out.push_back('\n'); break;
      case 't': out.push_back('\t'); break;
      case '\\': out.push_back('\\'); break;
      default: return false;
    }
  }
  return true;
}

}  // namespace

bool parseTextSource(std::string_view source, TextTable& out, std::string& error) {
  size_t lineNumber = 0;
  while (!source.empty()) {
    ++lineNumber;
    const size_t end = source.find('\n');
    std::string_view line = source.substr(0, end);
    source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;

    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) {
      error = where + "no tab between the number and the text";
      return false;
    }
    uint32_t number = 0;
    const auto [rest, status] = std::from_chars(line.data(), line.data() + tab, number);
    if (status != std::errc() || rest != line.data() + tab || tab == 0) {
      error = where + "the number is not a whole number from 0 to 4294967295";
      return false;
    }
    std::string text;
    if (!unescape(line.substr(tab + 1), text)) {
      error = where + "unknown escape (use \\n, \\t or \\\\)";
      return false;
    }
    if (const size_t bad = firstInvalidUtf8(text); bad != text.size()) {
      error = where + "the text is not valid UTF-8 (at its byte " + std::to_string(bad + 1) + ")";
      return false;
    }
    if (!out.emplace(number, std::move(text)).second) {
      error = where + "text " + std::to_string(number) + " is defined twice";
      return false;
    }
  }
  return true;
}
