// Feeds any bytes to the material-list reader, then prepares, copies and compares what it read.
#include "ShapeFuzzSupport.h"
#include "shapes/materials/MaterialList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Persistent::Base* object = shapefuzz::loadWrapped("QZ::MaterialList", data, size);
  auto* list = dynamic_cast<QZ::MaterialList*>(object);
  if (list == nullptr) {
    delete object;
    return 0;
  }
  list->load(nullptr);
  QZ::MaterialList copy(*list);
  for (int32_t i = 0; i < list->getRecordCount(); ++i) (*list)[i].equals(copy[i]);
  delete list;
  return 0;
}
