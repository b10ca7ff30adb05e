#pragma once
// Shapes (".qzs") and material lists (".qml") as resource types of the resource manager, and the
// timed resource cache's loaders for them. Both register themselves at start-up. A file that does
// not hold a whole object of the right class loads as null.

#include "Core/code/ResourceType.h"

namespace QZ {

class ResourceTypeQZShape : public ResourceType {
 public:
  explicit ResourceTypeQZShape(const char* extension) : ResourceType(extension) {}
  void* load(StreamIO& stream, uint32_t size) override;
  void destroy(void* object) override;
};

class ResourceTypeQZMaterialList : public ResourceType {
 public:
  explicit ResourceTypeQZMaterialList(const char* extension) : ResourceType(extension) {}
  void* load(StreamIO& stream, uint32_t size) override;
  void destroy(void* object) override;
};

class Shape;
class MaterialList;

// One persistent object of the class from the stream, or null (with a log line saying why).
Shape* loadShape(StreamIO& stream);
MaterialList* loadMaterialList(StreamIO& stream);

}  // namespace QZ
