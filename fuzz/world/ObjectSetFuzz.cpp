// Landmark object set files (LO*.DAT) as any bytes, under the name of a
// city tile, so that a city tile record of the file reads the file again:
// the expansion stops at its depth, and every entry read takes its own id.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/FuzzFiles.h"
#include "records/RecordLog.h"
#include "world/landmarks/ObjectSetFile.h"

namespace {

std::string startFolder;  // libFuzzer reads its corpus relative to it
void quiet(const char*) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  startFolder = std::filesystem::current_path().string();
  records::setRecordLogSink(quiet);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The set is looked for through the resource search path, from the current folder.
  if (chdir(fuzzScratchFolder().c_str()) != 0) std::abort();
  char name[16];
  objectSetFileName(kCityTileClass, 0, 0, name);
  fuzzWriteFile(name, data, size);
  uint32_t counter = 0;
  std::vector<ObjectSetEntry> entries;
  readObjectSet(name, 0.5f, counter, entries);
  if (counter < entries.size()) std::abort();  // an id for every entry kept
  if (chdir(startFolder.c_str()) != 0) std::abort();
  return 0;
}
