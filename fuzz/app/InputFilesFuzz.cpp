// Feeds any bytes to the readers of the input files: the player input map
// file and the remap contexts file. A bad file must change nothing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "services/input/PlayerInputMap.h"
#include "services/input/RemapContexts.h"
#include "services/input/RemapFile.h"

namespace {

std::string folder() {
  static const std::string path = [] {
    std::random_device random;
    auto dir = std::filesystem::temp_directory_path() / ("fuzz_input_" + std::to_string(random()));
    std::filesystem::create_directories(dir);
    return dir.string();
  }();
  static const bool cleanup = [] {
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(folder(), ignored);
    });
    return true;
  }();
  (void)cleanup;
  return path;
}

bool writeFile(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool ok = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static PlayerInputMap map;
  const std::string path = folder() + "/input.dat";
  if (!writeFile(path, data, size)) return 0;

  PlayerInputMap copy = map;
  copy.Load(path.c_str());
  uint32_t device = 0, flags = 0, modifiers = 0, key = 0;
  for (uint32_t action = 0; action < PlayerInputMap::kActionCount; ++action)
    copy.GetInputMap(0xFF100000 + action, action & 1, &device, &flags, &modifiers, &key);

  if (evLoadRemaps(path.c_str())) {
    for (uint32_t id : evDefinedContextIds()) evActivateContext(id);
    InputEvent event;
    event.code = 0x01005000;
    evRemapEvent(event);
    evFreeContexts();
  }
  return 0;
}
