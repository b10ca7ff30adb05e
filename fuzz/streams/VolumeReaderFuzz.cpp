// The volume reader on arbitrary files: the members it lists are opened and
// read. The writer's round trip is fuzz_volume_writer's: a volume of the
// game's is megabytes, and writing it back each run was most of the time.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Core/code/VolumeRStream.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/streams/VolumeMembers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzzScratchFile("read.vol");
  fuzzWriteFile(path, data, size);
  VolumeRStream volume;
  volume.open(path.c_str());
  readMembers(volume);
  return 0;
}
