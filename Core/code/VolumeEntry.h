#pragma once
// One member of a resource volume's directory. In the file an entry is 17
// packed little-endian bytes {id, name offset, block offset, size,
// compression}; in memory the name offset has become a pointer.

#include <cstdint>

enum VolumeCompression : uint8_t { kVolumeStored = 0, kVolumeRunLength = 1, kVolumeLzh = 3 };

constexpr uint32_t kVolumeEntryBytes = 17;
constexpr uint32_t kVolumeNoName = 0xFFFFFFFFu;

struct VolumeEntry {
  uint32_t id = 0;           // 0: the member has no id
  char* name = nullptr;      // null: the member has no name
  uint32_t blockOffset = 0;  // file offset of the member's "VBLK" header
  uint32_t size = 0;         // decoded size in bytes
  uint8_t compression = kVolumeStored;
  bool ownsName = false;  // a copy the writer made (else inside the loaded names)
};

inline bool isKnownVolumeCompression(uint32_t code) {
  return code == kVolumeStored || code == kVolumeRunLength || code == kVolumeLzh;
}
