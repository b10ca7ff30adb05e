#include "shapes/resources/ShapeResourceTypes.h"

#include "Core/code/AssertLog.h"
#include "Core/code/ResourceCache.h"
#include "shapes/materials/MaterialList.h"
#include "shapes/model/Shape.h"

namespace QZ {

namespace {

ResourceTypeQZShape shapeType(".qzs");
ResourceTypeQZMaterialList materialListType(".qml");

template <typename T>
T* loadOne(StreamIO& stream, const char* what) {
  int32_t error = 0;
  Persistent::Base* object = Persistent::Base::load(stream, &error);
  T* loaded = dynamic_cast<T*>(object);
  if (loaded != nullptr && error == Persistent::Ok) return loaded;
  AssertLog::report(AssertLog::Warning, __FILE__, __LINE__,
                    AssertLog::format("%s refused: %s (error %d)", what,
                                      object != nullptr ? "another class" : "unreadable", error));
  delete object;
  return nullptr;
}

[[maybe_unused]] const bool cacheLoaders = [] {
  ResourceCache::setLoader(
      ResourceCache::Shape, [](StreamIO& stream) -> void* { return loadShape(stream); },
      [](void* object) { delete static_cast<Shape*>(object); });
  ResourceCache::setLoader(
      ResourceCache::MaterialList,
      [](StreamIO& stream) -> void* { return loadMaterialList(stream); },
      [](void* object) { delete static_cast<MaterialList*>(object); });
  return true;
}();

}  // namespace

Shape* loadShape(StreamIO& stream) { return loadOne<Shape>(stream, "shape file"); }

MaterialList* loadMaterialList(StreamIO& stream) {
  return loadOne<MaterialList>(stream, "material list file");
}

void* ResourceTypeQZShape::load(StreamIO& stream, uint32_t) { return loadShape(stream); }

void ResourceTypeQZShape::destroy(void* object) { delete static_cast<Shape*>(object); }

void* ResourceTypeQZMaterialList::load(StreamIO& stream, uint32_t) {
  return loadMaterialList(stream);
}

void ResourceTypeQZMaterialList::destroy(void* object) {
  delete static_cast<MaterialList*>(object);
}

}  // namespace QZ
