#pragma once
// The packed volume file (".tbv"), little-endian:
//
//   0   9      "TBVolume" and a NUL, compared without regard to case
//   9   2      version (s16); above 2000 is refused
//   11  2      member count n
//   13  4      key positions into the hashed name (0-23)
//   17  24     weights, one per character position of the hashed name
//   41  8 x n  directory: u32 hash, u32 absolute offset of the member
//
// A member: its name, NUL-padded in a field of 13 bytes (versions below
// 2000) or 24 bytes, a u32 data length, then the data.

#include <cstddef>
#include <cstdint>

inline constexpr char kTBVolumeSignature[9] = {'T', 'B', 'V', 'o', 'l', 'u', 'm', 'e', '\0'};
inline constexpr int16_t kTBVolumeNewestVersion = 2000;  // also the first with 24-byte names
inline constexpr size_t kTBVolumeHeaderSize = 41;
inline constexpr size_t kTBVolumeDirectoryEntrySize = 8;
inline constexpr size_t kTBVolumeKeyCount = 4;
inline constexpr size_t kTBVolumeHashedNameMax = 24;  // characters of the name that count

inline size_t TBVolumeNameFieldWidth(int16_t version) {
  return version < kTBVolumeNewestVersion ? 13 : 24;
}

struct TBVolumeHashKeys {
  uint8_t keyPositions[kTBVolumeKeyCount] = {};
  uint8_t weights[kTBVolumeHashedNameMax] = {};
};

// The hash of a name's last component ('\', '/', ':' and '|' start a new
// one), upper-cased and cut to 24 characters; that component goes to
// `hashedName` (25 bytes, NUL-terminated) when it is not null. Key positions
// must be below 24.
uint32_t TBVolumeHashName(const char* name, const TBVolumeHashKeys& keys, char* hashedName);
