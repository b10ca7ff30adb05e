#pragma once
// Volume files built byte by byte, for the reader's tests.

#include <cstdint>
#include <string>
#include <vector>

namespace volumetest {

struct RawEntry {
  uint32_t id;
  uint32_t nameOffset;
  uint32_t blockOffset;
  uint32_t size;
  uint8_t compression;
};

std::string u32(uint32_t value);
// A block header and its data, padded to 2 (or 4) bytes.
std::string block(const char* tag, const std::string& data, bool align4 = false);
std::string entryBytes(const RawEntry& entry);
// "PVOL", the directory offset, then the member blocks, then "vols" and "voli".
std::string volume(const std::vector<std::string>& members, const std::string& names,
                   const std::vector<RawEntry>& entries);

}  // namespace volumetest
