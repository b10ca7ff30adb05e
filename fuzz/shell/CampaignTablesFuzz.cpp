// The shell's campaign tables as any bytes: the aircraft data file the
// mission generators read (the first byte even) and a theatre's landmark
// file (odd); every entry kept is walked.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzFiles.h"
#include "shell/campaign/AircraftTable.h"
#include "shell/campaign/Landmarks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string path = fuzzScratchFile("table.dat");
  fuzzWriteFile(path, data + 1, size - 1);
  volatile float sum = 0.0f;
  if (data[0] % 2 == 0) {
    campaign::AircraftTable table;
    if (table.Load(path.c_str())) {
      for (uint32_t type = 0; type <= campaign::kAircraftTypes; ++type) {
        if (const campaign::AircraftEntry* entry = table.Get(type))
          sum = sum + entry->rangeMiles() + entry->climbFeet() + float(entry->role());
      }
    }
  } else {
    static campaign::LandmarkTable landmarks;
    if (landmarks.Load(path.c_str())) {
      uint32_t walked = 0;
      for (const campaign::Landmark* l = landmarks.First(); l; l = landmarks.Next()) ++walked;
      if (walked != landmarks.Count()) __builtin_trap();
    }
    landmarks.Unload();
  }
  (void)sum;
  return 0;
}
