#include "shapes/materials/MaterialList.h"

#include <cstring>

#include "Core/code/ResourceManager.h"
#include "gfx/GFXPalette.h"

namespace QZ {

bool MaterialList::Material::equals(const Material& other) const {
  const float d = parameter - other.parameter;
  return flags == other.flags && paletteIndex == other.paletteIndex && d * d < 1e-12f &&
         rgb == other.rgb && std::strncmp(textureName, other.textureName, kTextureNameSize) == 0;
}

MaterialList::MaterialList(int32_t materialCount, int32_t detailCount) {
  setSize(materialCount, detailCount);
}

MaterialList::MaterialList(const MaterialList& other) : VersionedBase() {
  if (!setSize(other.materialCount_, other.detailCount_)) return;
  currentDetail_ = other.currentDetail_;
  detailOffset_ = other.detailOffset_;
  for (std::ptrdiff_t i = 0; i < materials_.count(); ++i) {
    Material copy = *other.materials_.at(i);
    copy.texture = nullptr;
    copy.firstRenderer = copy.nextRenderer = nullptr;
    *materials_.at(i) = copy;
  }
}

MaterialList::~MaterialList() { unload(); }

bool MaterialList::setSize(int32_t materialCount, int32_t detailCount) {
  unload();
  const int64_t records = int64_t(materialCount) * detailCount;
  if (materialCount < 0 || detailCount < 0 || !materials_.setSize(std::ptrdiff_t(records))) {
    if (records > 0 || materialCount < 0 || detailCount < 0) {
      materials_.setSize(0);
      materialCount_ = detailCount_ = 0;
      return false;
    }
  }
  for (std::ptrdiff_t i = 0; i < materials_.count(); ++i) *materials_.at(i) = Material{};
  materialCount_ = materialCount;
  detailCount_ = detailCount;
  currentDetail_ = detailOffset_ = 0;
  return true;
}

void MaterialList::load(ResourceManager* manager, bool) {
  if (loaded_) return;
  for (std::ptrdiff_t i = 0; i < materials_.count(); ++i) {
    Material& m = *materials_.at(i);
    if (m.kind() == Material::kMatchedColour) m.paletteIndex = 0;  // matched before drawing
    if (m.kind() == Material::kTexture && manager != nullptr) {
      ResourceObject* texture = manager->lock(m.textureName);
      if (m.texture != nullptr) m.texture->manager->unlock(m.texture, 0);
      m.texture = texture;
    }
    FaceRendererSlot slot;
    const FaceRendererPair pair =
        faceRendererSlotOf(m.flags, &slot) ? faceRenderersOf(slot) : FaceRendererPair{};
    m.firstRenderer = pair.first;
    m.nextRenderer = pair.next;
  }
  coloursMatched_ = 0;
  loaded_ = 1;
}

void MaterialList::unload() {
  if (!loaded_) return;
  for (std::ptrdiff_t i = 0; i < materials_.count(); ++i) {
    Material& m = *materials_.at(i);
    if (m.kind() == Material::kTexture && m.texture != nullptr) {
      m.texture->manager->unlock(m.texture, 0);
      m.texture = nullptr;
    }
    m.firstRenderer = nullptr;
  }
  loaded_ = 0;
}

bool MaterialList::needsColourMatch(const GFXPalette* palette) const {
  if (palette == nullptr) return false;
  return !coloursMatched_ || palette->changeStamp != paletteStamp_;
}

void MaterialList::matchColours(const GFXPalette* palette) {
  if (!needsColourMatch(palette)) return;
  for (std::ptrdiff_t i = 0; i < materials_.count(); ++i) {
    Material& m = *materials_.at(i);
    if (m.kind() == Material::kMatchedColour) m.paletteIndex = colourCache::lookup(m.rgb, *palette);
  }
  paletteStamp_ = palette->changeStamp;
  coloursMatched_ = 1;
}

}  // namespace QZ
