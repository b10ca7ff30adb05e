#include "platform/Ini.h"

#include "platform/File.h"
#include "platform/Path.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

namespace plat {

namespace {

// Settings files are small; anything larger is not one of ours.
constexpr int64_t kLargestIniFile = 16 * 1024 * 1024;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

// One line of the file, classified.
struct Line {
  enum Kind { Other, Section, Entry } kind = Other;
  std::string_view name;   // section name or key
  std::string_view value;  // for entries
};

Line classify(std::string_view raw) {
  Line line;
  std::string_view text = trim(raw);
  if (text.empty() || text.front() == ';') return line;
  if (text.front() == '[') {
    size_t close = text.find(']');
    if (close == std::string_view::npos) return line;  // malformed
    line.kind = Line::Section;
    line.name = trim(text.substr(1, close - 1));
    return line;
  }
  size_t equals = text.find('=');
  if (equals == std::string_view::npos) return line;  // malformed
  std::string_view key = trim(text.substr(0, equals));
  if (key.empty()) return line;
  line.kind = Line::Entry;
  line.name = key;
  line.value = unquote(trim(text.substr(equals + 1)));
  return line;
}

// The file's text, or nothing when it is missing, unreadable or too large.
std::optional<std::string> readWholeFile(std::string_view path) {
  File file;
  if (path.empty() || !file.open(path, FileAccess::Read, FileCreate::OpenExisting)) return {};
  int64_t size = file.size();
  if (size < 0 || size > kLargestIniFile) return {};
  std::string text(static_cast<size_t>(size), '\0');
  int64_t got = file.read(text.data(), text.size());
  if (got < 0) return {};
  text.resize(static_cast<size_t>(got));
  return text;
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Calls `visit` for each entry of the first section named `section`.
template <typename Visit>
void forEachEntry(const std::string& text, std::string_view section, Visit visit) {
  bool inSection = false, seen = false;
  for (std::string_view raw : splitLines(text)) {
    Line line = classify(raw);
    if (line.kind == Line::Section) {
      if (inSection) return;
      inSection = !seen && sameWithoutCase(line.name, section);
      seen = seen || inSection;
    } else if (line.kind == Line::Entry && inSection) {
      if (!visit(line)) return;
    }
  }
}

std::optional<std::string> findValue(std::string_view file, std::string_view section,
                                     std::string_view key) {
  std::optional<std::string> text = readWholeFile(file);
  if (!text) return {};
  std::optional<std::string> found;
  forEachEntry(*text, section, [&](const Line& line) {
    if (!sameWithoutCase(line.name, key)) return true;
    found = std::string(line.value);
    return false;
  });
  return found;
}

size_t copyCut(std::string_view text, char* buffer, size_t size) {
  if (!buffer || size == 0) return 0;
  size_t count = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
  return count;
}

void addOnce(std::vector<std::string>& names, std::string_view name) {
  for (const std::string& known : names)
    if (sameWithoutCase(known, name)) return;
  names.emplace_back(name);
}

bool storable(std::string_view text) {
  return text.find_first_of("\r\n") == std::string_view::npos;
}

}  // namespace

std::string readIniString(std::string_view file, std::string_view section, std::string_view key,
                          std::string_view defaultValue) {
  std::optional<std::string> value = findValue(file, section, key);
  return value ? *value : std::string(defaultValue);
}

size_t readIniString(std::string_view file, std::string_view section, std::string_view key,
                     std::string_view defaultValue, char* buffer, size_t size) {
  return copyCut(readIniString(file, section, key, defaultValue), buffer, size);
}

int readIniInt(std::string_view file, std::string_view section, std::string_view key,
               int defaultValue) {
  std::optional<std::string> value = findValue(file, section, key);
  if (!value) return defaultValue;
  // strtol saturates where atoi would be undefined.
  long number = std::strtol(value->c_str(), nullptr, 10);
  return static_cast<int>(
      std::clamp<long>(number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::vector<std::string> readIniSection(std::string_view file, std::string_view section) {
  std::vector<std::string> lines;
  if (std::optional<std::string> text = readWholeFile(file)) {
    forEachEntry(*text, section, [&](const Line& line) {
      lines.push_back(std::string(line.name) + "=" + std::string(line.value));
      return true;
    });
  }
  return lines;
}

std::vector<std::string> readIniKeys(std::string_view file, std::string_view section) {
  std::vector<std::string> keys;
  if (std::optional<std::string> text = readWholeFile(file)) {
    forEachEntry(*text, section, [&](const Line& line) {
      addOnce(keys, line.name);
      return true;
    });
  }
  return keys;
}

std::vector<std::string> readIniSectionNames(std::string_view file) {
  std::vector<std::string> names;
  if (std::optional<std::string> text = readWholeFile(file)) {
    for (std::string_view raw : splitLines(*text)) {
      Line line = classify(raw);
      if (line.kind == Line::Section) addOnce(names, line.name);
    }
  }
  return names;
}

size_t packIniList(const std::vector<std::string>& texts, char* buffer, size_t size) {
  if (!buffer || size == 0) return 0;
  if (size == 1) {
    buffer[0] = '\0';
    return 0;
  }
  size_t at = 0;
  for (const std::string& text : texts) {
    // Room for the text, its NUL and the list's final NUL.
    if (at + text.size() + 2 > size) {
      if (at + 1 == size) {  // only the list's final NUL still fits
        buffer[at] = '\0';
        return at;
      }
      size_t room = size - 2 - at;
      std::memcpy(buffer + at, text.data(), room);
      at += room;
      buffer[at] = '\0';
      buffer[at + 1] = '\0';
      return at;
    }
    std::memcpy(buffer + at, text.data(), text.size());
    at += text.size();
    buffer[at++] = '\0';
  }
  buffer[at] = '\0';
  if (at == 0 && size >= 2) buffer[1] = '\0';
  return at;
}

bool writeIniString(std::string_view file, std::string_view section, std::string_view key,
                    std::string_view value) {
  section = trim(section);
  key = trim(key);
  if (file.empty() || section.empty() || key.empty() || !storable(section) || !storable(key) ||
      !storable(value) || section.find(']') != std::string_view::npos ||
      key.find('=') != std::string_view::npos || key.front() == ';' || key.front() == '[')
    return false;

  std::optional<std::string> old = readWholeFile(file);
  if (!old && fileExists(file)) return false;  // unreadable: do not overwrite it
  std::string text = old.value_or(std::string());
  std::string_view eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  std::string entry = std::string(key) + "=" + std::string(value);

  // Find the section, the key in it, and the end of its last entry.
  std::vector<std::string_view> lines = splitLines(text);
  std::optional<size_t> header, keyLine, lastEntry;
  for (size_t i = 0; i < lines.size(); ++i) {
    Line line = classify(lines[i]);
    if (line.kind == Line::Section) {
      if (header) break;
      if (sameWithoutCase(line.name, section)) header = i;
    } else if (line.kind == Line::Entry && header) {
      lastEntry = i;
      if (!keyLine && sameWithoutCase(line.name, key)) keyLine = i;
    }
  }

  std::string out;
  auto append = [&](std::string_view line) {
    out += line;
    out += (!line.empty() && line.back() == '\r') ? std::string_view("\n") : eol;
  };
  if (!header) {
    for (std::string_view line : lines) append(line);
    if (!lines.empty() && !trim(lines.back()).empty()) out += eol;
    out += "[" + std::string(section) + "]";
    out += eol;
    out += entry;
    out += eol;
  } else {
    size_t after = keyLine ? *keyLine : lastEntry ? *lastEntry : *header;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (keyLine && i == *keyLine) {
        out += entry;
        out += eol;
        continue;
      }
      append(lines[i]);
      if (!keyLine && i == after) {
        out += entry;
        out += eol;
      }
    }
  }
  return replaceFileAtomically(file, out.data(), out.size());
}

bool writeIniInt(std::string_view file, std::string_view section, std::string_view key, int value) {
  return writeIniString(file, section, key, std::to_string(value));
}

}  // namespace plat
