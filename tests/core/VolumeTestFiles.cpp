#include "tests/core/VolumeTestFiles.h"

namespace volumetest {

std::string u32(uint32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) {
    bytes[size_t(i)] = char(value >> (8 * i));
  }
  return bytes;
}

std::string block(const char* tag, const std::string& data, bool align4) {
  std::string bytes =
      std::string(tag, 4) + u32(uint32_t(data.size()) | (align4 ? 0x80000000u : 0)) + data;
  size_t unit = align4 ? 4 : 2;
  while (bytes.size() % unit != 0) {
    bytes.push_back('\0');
  }
  return bytes;
}

std::string entryBytes(const RawEntry& entry) {
  return u32(entry.id) + u32(entry.nameOffset) + u32(entry.blockOffset) + u32(entry.size) +
         std::string(1, char(entry.compression));
}

std::string volume(const std::vector<std::string>& members, const std::string& names,
                   const std::vector<RawEntry>& entries) {
  std::string body;
  for (const std::string& member : members) {
    body += member;
  }
  std::string directory;
  for (const RawEntry& entry : entries) {
    directory += entryBytes(entry);
  }
  return "PVOL" + u32(uint32_t(8 + body.size())) + body + block("vols", names) +
         block("voli", directory);
}

}  // namespace volumetest
