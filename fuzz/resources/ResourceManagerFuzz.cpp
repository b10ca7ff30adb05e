// Any bytes as a volume added to the resource manager's search folder: every
// member it indexes is fetched as memory, locked (loaded by its type) and
// checksummed. What the manager hands out must lie wholly in its buffers,
// whatever size the directory claims.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Core/code/AssertLog.h"
#include "Core/code/NameMatch.h"
#include "Core/code/ResourceManager.h"
#include "Core/code/ResourceType.h"
#include "fuzz/FuzzFiles.h"

namespace {

void useMember(ResourceManager& manager, const char* name) {
  ResourceObject* r = manager.find(name);
  if (r == nullptr || (r->flags & ResourceObject::VolumeMember) == 0) return;
  if (const uint8_t* bytes = manager.getResourceMemory(name)) fuzzTouch(bytes, r->size);
  // The static raw-data type keeps its records for the program's life: one
  // loaded here would be reported as a leak.
  if (dynamic_cast<ResourceTypeStaticRawData*>(r->type) != nullptr) return;
  ResourceObject* locked = manager.lock(name);
  if (locked != nullptr && locked->object != nullptr &&
      dynamic_cast<ResourceTypeRawData*>(locked->type) != nullptr) {
    const RawData* record = static_cast<const RawData*>(locked->object);
    fuzzTouch(record->bytes, record->size);
  }
  manager.unlock(locked);
  uint32_t crc = 0;
  manager.getCRC(name, &crc, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (AssertLog::setFlags(AssertLog::NoFile), true);
  (void)quiet;
  fuzzWriteFile(fuzzScratchFile("input.vol"), data, size);
  ResourceManager manager;
  manager.setSearchPath(fuzzScratchFolder().c_str());
  if (!manager.addVolume("input.vol")) return 0;
  NameMatchList names(4096, "*");
  manager.collectMatching(names);
  std::vector<std::string> copies;
  for (std::ptrdiff_t i = 0; i < names.count(); ++i) copies.emplace_back(names.at(i));
  for (const std::string& name : copies) useMember(manager, name.c_str());
  manager.removeVolume("input.vol");
  return 0;
}
