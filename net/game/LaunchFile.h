#pragma once
// Lobby launch files: a lobby program names one on the command line to make
// the game join a server directly. Little-endian, eight fields: strings
// (fields 1, 2, 5-8) are a u16 count and that many UTF-16 units; fields 3
// and 4 are u32. Field 8, when it begins with "UDP:", is the address.

#include <cstdint>
#include <string>
#include <vector>

namespace LaunchFile {

inline constexpr int kFieldCount = 8;
inline constexpr uint32_t kMaxUnits = 1024;  // a longer string refuses the file

enum class Result { kAddress, kNoAddress, kUnreadable, kRefused };

// Reads the file's eighth field into `address` (UTF-8) and says whether it
// is a direct-connect address.
Result read(const std::string& path, std::string* address);

// The file's bytes for the given strings (fields 3 and 4 are 0): what the
// test tool writes.
std::vector<uint8_t> encode(const std::vector<std::u16string>& strings);

std::string toUtf8(const std::u16string& text);
std::u16string fromUtf8(const std::string& text);

}  // namespace LaunchFile
