#pragma once
// A cloud layer (object class 14, type 1): a sheet at a fixed altitude,
// filed in the world so that the sky finds it. The clouds come from a pool
// of fixed blocks that lives while there are layers to draw.

#include <cstddef>

#include "world/entity/Entity.h"

class EntityWorld;
class CloudSheet;

class Cloud : public Entity {
 public:
  static constexpr uint8_t kLayerType = 1;

  Cloud(uint8_t type, const char* textureName, float altitude);
  ~Cloud() override;

  // Null when the pool cannot grow: the layer is then not made.
  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block);

  CloudSheet* getSheet() const { return sheet_; }
  float getAltitude() const { return altitude_; }
  void destroy();  // the sheet, then the cloud itself

  static void setWorld(EntityWorld* world);
  static EntityWorld* getWorld();
  static Cloud* addLayer(const char* textureName, float altitude);
  // Every layer nobody keeps; the highest altitude starts again from 0.
  static void deleteLayers();
  // Every cloud, then the pool and the world go.
  static void deleteAll();
  static void updateAll(float dt);
  static float getHighestLayerAltitude();
  static bool hasPool();

 private:
  CloudSheet* sheet_ = nullptr;
  float altitude_;
};
