// Lobby launch files as any bytes: the reader either refuses the file or
// gives an address, and one it gives is text the game can show.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzFiles.h"
#include "net/game/LaunchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzzScratchFile("JOIN.LOB");
  fuzzWriteFile(path, data, size);
  std::string address;
  const LaunchFile::Result result = LaunchFile::read(path, &address);
  if (result == LaunchFile::Result::kAddress && address.compare(0, 4, "UDP:") != 0)
    __builtin_trap();
  fuzzTouch(reinterpret_cast<const uint8_t*>(address.data()), address.size());
  return 0;
}
