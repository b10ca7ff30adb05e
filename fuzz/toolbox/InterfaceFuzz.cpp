// Any bytes as an interface file: loading registers buttons that lie in the
// list and unloading leaves the list empty.

#include <cstdlib>

#include "fuzz/toolbox/FuzzFile.h"
#include "toolbox/hotspots/TBHotspot.h"
#include "toolbox/iface/TBInterface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzFile file("tbi", data, size);
  for (uint32_t options : {0u, kTBILoadAtOrigin}) {
    TBInterface iface;
    uint32_t id = iface.Load(file.path(), options);
    if (id == 0 && TBHotspot::Head() != nullptr) std::abort();
    iface.Unload();
    if (TBHotspot::Head() != nullptr || TBInterface::Counter() != 0) std::abort();
  }
  return 0;
}
