#pragma once
// One cloud layer's texture and its drawing: a sheet of the texture's
// repeats out to the shared disc's rim, centred under or over the viewer at
// the layer's altitude, translucent towards the rim and fogged with distance.

#include <memory>

#include "Core/code/Point.h"

class GFXBitmap;
class GFXSurface;
class ResourceManager;
namespace QZ {
class Camera;
class LightSet;
class MaterialList;
struct TransformedPoint;
}  // namespace QZ

// What the sky's view hands the layers each frame.
struct CloudView {
  GFXSurface* surface = nullptr;
  QZ::Camera* camera = nullptr;
  const QZ::LightSet* lights = nullptr;
  Point3F position{0.0f, 0.0f, 0.0f};  // the viewer
  uint8_t fogColourIndex = 0;
  int32_t displayMode = 0;  // 0 to 2 the software modes, above 2 the hardware 3-D ones
};

class CloudSheet {
 public:
  static constexpr int kStoredNameLength = 31;
  static constexpr uint32_t kMaterialFlags = 0x403;  // texture, smooth shading

  CloudSheet(const char* textureName, float altitude);
  ~CloudSheet();
  CloudSheet(const CloudSheet&) = delete;
  CloudSheet& operator=(const CloudSheet&) = delete;

  void render(const CloudView& view);
  float getAltitude() const { return altitude_; }
  QZ::MaterialList& getMaterials() { return *materials_; }

  // Textures come from this manager (none: the sheets stay untextured).
  static void setResources(ResourceManager* resources);

 private:
  void loadMaterial(const char* textureName);
  void renderTiles(const CloudView& view, bool hardware);
  static void lightCorner(const CloudView& view, const Point3F& position, bool fromBelow,
                          QZ::TransformedPoint& p);
  GFXBitmap* texture() const;

  float altitude_;
  std::unique_ptr<QZ::MaterialList> materials_;
};
