#include "services/display/syDisplayQueries.h"

#include "services/display/syDeviceRegistry.h"

namespace {

const DisplayDeviceRecord* recordAt(int index) {
  DisplayDeviceManager* manager = displayDeviceRegistry().getManager();
  if (!manager || index < 0) return nullptr;
  const std::vector<DisplayDeviceRecord>& records = manager->records();
  return static_cast<size_t>(index) < records.size() ? &records[static_cast<size_t>(index)]
                                                     : nullptr;
}

}  // namespace

int syGetNumRenderModes() {
  DisplayDeviceManager* manager = displayDeviceRegistry().getManager();
  return manager ? static_cast<int>(manager->records().size()) : 0;
}

int syGetDeviceType(int recordIndex) {
  const DisplayDeviceRecord* record = recordAt(recordIndex);
  if (!record) return -1;
  if (record->name == "Software") return 0;
  if (record->name == "Glide") return 1;
  if (record->name == "OpenGL") return 2;
  return -1;
}

int syGetNumResolutions(int recordIndex) {
  const DisplayDeviceRecord* record = recordAt(recordIndex);
  return record ? static_cast<int>(record->resolutions.size()) : -1;
}

bool syGetResolution(int recordIndex, int resolutionIndex, Point2I* out) {
  const DisplayDeviceRecord* record = recordAt(recordIndex);
  if (!record || !out || resolutionIndex < 0 ||
      static_cast<size_t>(resolutionIndex) >= record->resolutions.size()) {
    return false;
  }
  const DisplayResolution& r = record->resolutions[static_cast<size_t>(resolutionIndex)];
  *out = {r.width, r.height};
  return true;
}
