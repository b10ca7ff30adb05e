// Volume reader and writer on arbitrary files: every member the reader lists
// is opened and read; the writer either refuses the file untouched or, after
// adding and removing a member, leaves a volume the reader opens whole.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "Core/code/NameMatch.h"
#include "Core/code/VolumeRStream.h"
#include "Core/code/VolumeRWStream.h"
#include "fuzz/FuzzFiles.h"

namespace {

void readEveryMember(VolumeRStream& volume) {
  std::vector<uint8_t> buffer(4096);
  for (std::ptrdiff_t i = 0; i < volume.getEntryCount(); ++i) {
    VolumeEntry entry = *volume.getEntry(i);
    bool opened = entry.name != nullptr ? volume.openItemName(entry.name, false)
                                        : volume.openItemId(entry.id);
    volume.getItemMemoryId(entry.id);
    if (entry.name != nullptr) {
      volume.getItemMemoryName(entry.name);
    }
    volume.getStoredSize(entry);
    // Bounded: a member claims any size.
    for (uint32_t left = entry.size < 65536 ? entry.size : 65536; opened && left != 0;) {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string readPath = fuzzScratchFile("read.vol");
  fuzzWriteFile(readPath, data, size);
  {
    VolumeRStream volume;
    volume.open(readPath.c_str());
    readEveryMember(volume);
  }
  {
    VolumeRWStream writer;
    if (size == 0) {
      return 0;
    }
    if (!writer.open(readPath.c_str())) {
      // Read back whole at once: a volume of the game's is megabytes.
      std::ifstream in(readPath, std::ios::binary);
      static std::vector<char> after;
      after.resize(size + 1);
      in.read(after.data(), std::streamsize(after.size()));
      if (size_t(in.gcount()) != size || std::memcmp(after.data(), data, size) != 0) {
        __builtin_trap();  // a refused file must be left as it was
      }
    } else {
      if (writer.createItemName("fuzz.dat", kVolumeLzh, 0)) {
        writer.write(5, "fuzz!");
      }
      writer.closeItem();
      if (writer.getEntryCount() > 1) {
        const VolumeEntry* first = writer.getEntry(0);
        if (first->name != nullptr) {
          std::string name = first->name;
          writer.removeName(name.c_str());
        } else {
          writer.removeId(first->id);
        }
      }
      if (writer.closeVolume()) {
        VolumeRStream check;
        if (!check.open(readPath.c_str()) || check.findByName("fuzz.dat") == nullptr) {
          __builtin_trap();  // the writer left a volume that does not read back
        }
        readEveryMember(check);
      }
    }
  }
  return 0;
}
