// Feeds any bytes to the GUI file reader. What loads must write out as a
// file that loads again and writes out to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Core/code/AssertLog.h"
#include "Core/code/MemRWStream.h"
#include "simview/gui/GUIFactory.h"
#include "simview/gui/GUIManager.h"

namespace {

std::vector<uint8_t> written(GUIManager& manager) {
  std::vector<uint8_t> bytes(8 + size_t(manager.getChunkSize()));
  MemRWStream stream(uint32_t(bytes.size()), bytes.data());
  if (!manager.write(stream)) std::abort();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool setUp =
      (AssertLog::setFlags(AssertLog::NoFile), registerExtendedGUITypes(), true);
  (void)setUp;
  GUIManager manager;
  MemRWStream input;
  input.attachReadOnly(uint32_t(size), data);
  if (!manager.load(input)) return 0;
  std::vector<uint8_t> once = written(manager);
  GUIManager again;
  MemRWStream back(uint32_t(once.size()), once.data());
  if (!again.load(back) || written(again) != once) std::abort();
  return 0;
}
