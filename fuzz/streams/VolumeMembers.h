#pragma once
// The members a volume lists, opened by name or id and read (the first
// 64 KB unless fewer are asked: a member claims any size), then the listing by pattern. Of a
// directory of more than 256 entries the first and the last 128 are read:
// the directory is read whole on open, and a damaged one claims hundreds of
// thousands, which made most runs a few long ones.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Core/code/NameMatch.h"
#include "Core/code/VolumeRStream.h"

inline void readMembers(VolumeRStream& volume, uint32_t mostBytes = 65536) {
  constexpr std::ptrdiff_t kEnds = 128;
  std::vector<uint8_t> buffer(4096);
  const std::ptrdiff_t count = volume.getEntryCount();
  for (std::ptrdiff_t i = 0; i < count;
       i = (i + 1 == kEnds && count > 2 * kEnds) ? count - kEnds : i + 1) {
    VolumeEntry entry = *volume.getEntry(i);
    bool opened = entry.name != nullptr ? volume.openItemName(entry.name, false)
                                        : volume.openItemId(entry.id);
    volume.getItemMemoryId(entry.id);
    if (entry.name != nullptr) {
      volume.getItemMemoryName(entry.name);
    }
    volume.getStoredSize(entry);
    for (uint32_t left = entry.size < mostBytes ? entry.size : mostBytes; opened && left != 0;) {
      uint32_t n = left < buffer.size() ? left : uint32_t(buffer.size());
      if (!volume.read(n, buffer.data())) {
        break;
      }
      left -= n;
    }
  }
  NameMatchList names(16, "*.*");
  volume.findItems(names, false);
}
