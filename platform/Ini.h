#pragma once
// INI files ("[Section]" lines and "key=value" lines), read and written the
// way the game's settings files expect: section and key names compared
// without regard to case, the first of duplicate sections or keys wins,
// blanks around names and values ignored, a value in matching quotes read
// without them, ';' comment lines and malformed lines skipped, a missing or
// unreadable file read as empty. Paths go through resolvePath (Path.h).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The value of `key`, or `defaultValue` when the file, section or key is missing.
std::string readIniString(std::string_view file, std::string_view section, std::string_view key,
                          std::string_view defaultValue);

// The same into a caller's buffer of `size` bytes: the value is cut to
// size - 1 characters and terminated. Returns the characters copied.
size_t readIniString(std::string_view file, std::string_view section, std::string_view key,
                     std::string_view defaultValue, char* buffer, size_t size);

// The value read as a decimal integer (leading blanks and a sign allowed,
// reading stops at the first non-digit; no digits give 0), or `defaultValue`
// when the key is missing.
int readIniInt(std::string_view file, std::string_view section, std::string_view key,
               int defaultValue);

// Every "key=value" line of the section, in file order, duplicates included,
// as "key=value" with the blanks around key and value removed.
std::vector<std::string> readIniSection(std::string_view file, std::string_view section);
// The keys of the section, in file order, each once.
std::vector<std::string> readIniKeys(std::string_view file, std::string_view section);
// The section names of the file, in file order, each once.
std::vector<std::string> readIniSectionNames(std::string_view file);

// Packs texts into a list of NUL-terminated texts closed by one more NUL, as
// the profile-string list calls return them: when the buffer is too small
// the last text that fits in part is cut and the list still ends in two NULs.
// Returns the characters written, without the final NUL.
size_t packIniList(const std::vector<std::string>& texts, char* buffer, size_t size);

// Sets `key` of `section` to `value`: replaces the first such key in place,
// or adds it at the end of the section, or adds the section at the end of
// the file, creating the file when missing. The file is replaced
// atomically. False when a name or value cannot be stored (a line break, a
// ']' in the section name, a '=' in the key, an empty name) or the file
// cannot be written.
bool writeIniString(std::string_view file, std::string_view section, std::string_view key,
                    std::string_view value);
bool writeIniInt(std::string_view file, std::string_view section, std::string_view key, int value);

}  // namespace plat
