// Any bytes as a volume in the resource stream's first slot: every member is
// looked up by name, read to its end, read again after a seek back, and
// checksummed.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Core/code/AssertLog.h"
#include "Core/code/ResourceStream.h"
#include "Core/code/VolumeRStream.h"
#include "fuzz/FuzzFiles.h"

namespace {

void readMember(const char* name) {
  ResourceStream stream;
  if (!stream.open(name)) return;
  std::vector<uint8_t> buffer(4096);
  const uint32_t size = stream.getSize();
  for (uint32_t done = 0; done < size;) {
    const uint32_t n = size - done < buffer.size() ? size - done : uint32_t(buffer.size());
    if (!stream.read(n, buffer.data())) break;
    done += n;
  }
  if (stream.setPosition(size / 2)) stream.read(uint32_t(buffer.size()), buffer.data());
  stream.close();
  ResourceStream().checksumFile(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (AssertLog::setFlags(AssertLog::NoFile), true);
  (void)quiet;
  fuzzWriteFile(fuzzScratchFile("input.vol"), data, size);
  std::vector<std::string> names;
  {
    VolumeRStream volume;
    volume.open(fuzzScratchFile("input.vol").c_str());
    for (std::ptrdiff_t i = 0; i < volume.getEntryCount(); ++i) {
      if (const char* name = volume.getEntry(i)->name) names.emplace_back(name);
    }
  }
  // The look-up starts from the current folder: the scratch folder for the
  // run, and the fuzzer's own folder again after it (its paths are relative).
  const std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::current_path(fuzzScratchFolder());
  if (ResourceStream::openVolume(0, "input.vol")) {
    for (const std::string& name : names) readMember(name.c_str());
    ResourceStream::closeVolume(0);
  }
  std::filesystem::current_path(home);
  return 0;
}
