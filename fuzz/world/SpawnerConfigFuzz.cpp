// The aerial spawner's configuration (MissGen.ini, a file a user may swap)
// as any bytes: what it keeps must be drawable, every composition picked in
// range.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzFiles.h"
#include "world/missiongen/SpawnerConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzzScratchFile("MissGen.ini");
  fuzzWriteFile(path, data, size);
  static SpawnerConfig config;
  config = SpawnerConfig{};
  config.load(path);
  for (int level = 0; level < kMissionLevels; ++level) {
    for (int cell = 0; cell < kCellKinds; ++cell) {
      const int picked = config.pickComposition(level, cell);
      if (picked < 0 || picked >= kCompositions) __builtin_trap();
    }
  }
  return 0;
}
