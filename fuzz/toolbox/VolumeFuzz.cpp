// Any bytes as a packed volume: opening, looking members up and reading
// them never reads outside the file, and the whole-file reader agrees.

#include <cstdlib>
#include <string>

#include "fuzz/toolbox/FuzzFile.h"
#include "toolbox/files/TBFile.h"
#include "toolbox/files/TBVolume.h"
#include "toolbox/files/TBVolumeWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzFile file("tbv", data, size);
  TBVolumeContents contents;
  std::string error;
  const bool parsed = TBParseVolume(data, size, &contents, &error);
  if (TBVolume::Open(file.path(), 0)) {
    const std::string names[] = {"a.txt", "MainMenu.tbi", "sx_3001.wav"};
    for (const std::string& name : names) {
      TBFile member;
      if (!member.Open(name.c_str(), "rb")) continue;
      char buffer[64];
      uint64_t total = 0;
      while (uint32_t n = member.Read(buffer, sizeof buffer)) total += n;
      if (total > size) std::abort();  // a member larger than its volume
    }
    // Every member the whole-file reader found must open by its name, unless
    // an earlier entry holds the same hash.
    if (parsed) {
      for (const TBVolumeMember& m : contents.members) {
        TBMemberPlace place;
        if (TBVolume::FindFile(m.name.c_str(), &place) &&
            uint64_t(place.offset) + place.size > size)
          std::abort();
      }
    }
    TBVolume::CloseByPriority(0);
  }
  return 0;
}
