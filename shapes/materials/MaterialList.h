#pragma once
// QZ::MaterialList: how each face of a shape's meshes is filled (a palette colour, an RGB colour
// matched to the current palette, or a texture) and shaded. Materials are stored detail-major:
// material m of detail d is record d x material count + m. Persistent object "QZ::MaterialList",
// version 4, embedded in shapes or alone in ".qml" files.

#include <cstdint>

#include "Core/code/Persistent.h"
#include "Core/code/Vector.h"
#include "shapes/materials/FaceRenderers.h"

class GFXPalette;
class ResourceManager;
struct ResourceObject;

namespace QZ {

class MaterialList : public Persistent::VersionedBase {
 public:
  static constexpr uint32_t kVersion = 4;
  static constexpr int kTextureNameSize = 32;

  struct Material {
    // Bits of `flags`.
    static constexpr uint32_t kKindMask = 0x000F;
    static constexpr uint32_t kPaletteColour = 1;
    static constexpr uint32_t kMatchedColour = 2;  // RGB matched to the current palette
    static constexpr uint32_t kTexture = 3;
    static constexpr uint32_t kUnshaded = 0x100;
    static constexpr uint32_t kFlat = 0x200;  // one light level a face, from its first vertex
    static constexpr uint32_t kSmooth = 0x400;
    static constexpr uint32_t kTransparent = 0x1000;  // texels of colour 0 are not drawn
    static constexpr uint32_t kTranslucent = 0x2000;

    ResourceObject* texture = nullptr;  // locked while the list is loaded (textures only)
    FaceRenderer firstRenderer = nullptr;
    FaceRenderer nextRenderer = nullptr;
    // The stored part, 64 bytes in the file.
    uint32_t flags = 0;
    float parameter = 0;
    uint32_t paletteIndex = 0;  // kind 1; for kind 2 the matched index
    uint32_t rgb = 0;           // kind 2: red in bits 0-7, green 8-15, blue 16-23
    char textureName[kTextureNameSize] = {};
    uint32_t pairIndex = 0;  // with the pair flag, one of 15 pairs of a table of 1.0s
    float firstValue = 1.0f;
    float secondValue = 1.0f;
    uint32_t pairFlag = 1;

    uint32_t kind() const { return flags & kKindMask; }
    bool equals(const Material& other) const;
    float getFirstValue() const { return pairFlag ? 1.0f : firstValue; }
    float getSecondValue() const { return pairFlag ? 1.0f : secondValue; }
    // Only a material whose flag word has a renderer pair can be drawn.
    bool isDrawable() const { return firstRenderer != nullptr; }
  };

  MaterialList() = default;
  MaterialList(int32_t materialCount, int32_t detailCount);
  MaterialList(const MaterialList& other);  // the stored part only: unloaded, no textures
  MaterialList& operator=(const MaterialList&) = delete;
  ~MaterialList() override;

  int32_t read(StreamIO& stream, uint32_t version, uint32_t untaggedVersion) override;
  int32_t write(StreamIO& stream, uint32_t version, uint32_t untaggedVersion) override;
  uint32_t getVersion() override { return kVersion; }
  const Persistent::AbstractClass* getPersistentClass() const override;

  // Every record a new material; the current detail and offset 0. False when the heap fails.
  bool setSize(int32_t materialCount, int32_t detailCount);
  // Locks the textures and chooses the renderers, once.
  void load(ResourceManager* manager, bool flag = true);
  void loadFrom(ResourceManager* manager, bool flag = true) { load(manager, flag); }
  void unload();
  bool isLoaded() const { return loaded_ != 0; }

  bool needsColourMatch(const GFXPalette* palette) const;
  void matchColours(const GFXPalette* palette);

  int32_t getMaterialCount() const { return materialCount_; }
  int32_t getDetailCount() const { return detailCount_; }
  int32_t getDetailOffset() const { return detailOffset_; }
  int32_t getCurrentDetail() const { return currentDetail_; }
  int32_t getRecordCount() const { return int32_t(materials_.count()); }
  Material& operator[](int32_t record) { return *materials_.at(record); }
  const Material& operator[](int32_t record) const { return *materials_.at(record); }

 private:
  uint32_t loaded_ = 0;
  int32_t detailOffset_ = 0;
  int32_t currentDetail_ = 0;
  Vector<Material> materials_;
  int32_t detailCount_ = 0;
  int32_t materialCount_ = 0;
  uint32_t paletteStamp_ = 0;
  uint32_t coloursMatched_ = 0;
};

// Palette indices of RGB colours, for kind-2 materials: up to 30 remembered per palette stamp,
// replaced in turn once full.
namespace colourCache {
constexpr int kSize = 30;
uint32_t lookup(uint32_t rgb, const GFXPalette& palette);
int32_t entryCount();
void reset();  // as at start-up
}  // namespace colourCache

}  // namespace QZ
