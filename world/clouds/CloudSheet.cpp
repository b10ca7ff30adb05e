#include "world/clouds/CloudSheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Core/code/Matrix.h"
#include "Core/code/ResourceManager.h"
#include "gfx/GFXBitmap.h"
#include "gfx/GFXSurface.h"
#include "gfx/GFXTexture.h"
#include "shapes/camera/Camera.h"
#include "shapes/lights/LightSet.h"
#include "shapes/materials/MaterialList.h"
#include "shapes/points/PointArray.h"
#include "shapes/render/HalfBlend.h"
#include "world/clouds/CloudDisc.h"

namespace {

constexpr int32_t kFirstHardwareMode = 3;
// The software rasteriser blends through the palette's blend record at one
// strength (QZ::kHalfBlendRecord) and takes texture pairs in 0..1 only.
// The software sheet stops where the disc has faded to a quarter, the
// hardware one where it has faded out.
constexpr float kSoftwareRim = 7.0f * cloudDisc::kRingWidth;
constexpr float kHardwareRim = 8.0f * cloudDisc::kRingWidth;
constexpr float kFarDistance = 10000000.0f;  // the sheet is never clipped by distance
using gfxmode::kAlphaConstant;
using gfxmode::kAlphaOpaque;
using gfxmode::kAlphaPaletteBlend;
using gfxmode::kFillTextured;
using gfxmode::kFogPerVertex;
using gfxmode::kShadePerVertex;

ResourceManager* gResources = nullptr;

}  // namespace

void CloudSheet::setResources(ResourceManager* resources) { gResources = resources; }

CloudSheet::CloudSheet(const char* textureName, float altitude) : altitude_(altitude) {
  loadMaterial(textureName);
  if (!cloudDisc::isBuilt()) cloudDisc::build();
}

// Any sheet going leaves the table to be built again by the next one.
CloudSheet::~CloudSheet() { cloudDisc::invalidate(); }

void CloudSheet::loadMaterial(const char* textureName) {
  const float scale = getLoadScale();
  setLoadScale(1.0f);
  materials_ = std::make_unique<QZ::MaterialList>(1, 1);
  QZ::MaterialList::Material& material = (*materials_)[0];
  std::strncpy(material.textureName, textureName, QZ::MaterialList::kTextureNameSize);
  material.textureName[kStoredNameLength] = '\0';
  material.flags = kMaterialFlags;
  if (gResources) materials_->loadFrom(gResources, true);
  setLoadScale(scale);
}

void CloudSheet::render(const CloudView& view) {
  if (!view.surface || !view.camera) return;
  renderTiles(view, view.displayMode >= kFirstHardwareMode);
}

GFXBitmap* CloudSheet::texture() const {
  const QZ::MaterialList::Material& material = (*materials_)[0];
  return material.texture ? static_cast<GFXBitmap*>(material.texture->object) : nullptr;
}

// The sheet as squares of one texture repeat each, laid where the disc's
// texture pairs put the repeats, out to where the disc has faded: texture
// pairs in 0..1, so no renderer need wrap. The hardware modes fade each
// square by its ring and haze its corners by their distance; the software
// rasteriser blends the heaps half over what lies behind them. The open sky
// between the heaps is keyed out on both.
void CloudSheet::renderTiles(const CloudView& view, bool hardware) {
  GFXBitmap* bitmap = texture();
  if (!bitmap) return;
  const float size = cloudDisc::kRingWidth;
  const float rim = hardware ? kHardwareRim : kSoftwareRim;
  float du = 0.0f, dv = 0.0f;
  cloudDisc::textureOffset(view.position.x, view.position.y, &du, &dv);
  // A repeat begins where u (or v) = (x - view x) / size + 0.5 + du is whole.
  const float startX = -size * (0.5f + du), startY = -size * (0.5f + dv);
  const int reach = int(rim / size) + 1;
  const TMat3F centre(EulerF(0.0f, 0.0f, 0.0f),
                      Point3F(view.position.x, view.position.y, altitude_));
  view.camera->pushTransform(centre);
  GFXSurface* surface = view.surface;
  QZ::PointArray points(surface, view.camera);
  // Corners in the disc's turning order, and each one's texture pair.
  static const float kCorners[8] = {0, 1, 1, 1, 1, 0, 0, 0};
  const bool fromBelow = cloudDisc::cornerFor(0, view.position.z, altitude_) != 0;
  for (int j = -reach; j < reach; ++j) {
    for (int i = -reach; i < reach; ++i) {
      const float x0 = startX + float(i) * size, y0 = startY + float(j) * size;
      const float cx = x0 + size * 0.5f, cy = y0 + size * 0.5f;
      const float out = std::sqrt(cx * cx + cy * cy);
      if (out > rim) continue;
      points.reset();
      points.setFarDistance(kFarDistance);
      points.useTextureCoords(true);
      points.useFog(hardware);
      points.useColors(hardware);
      points.setTextureCoords(kCorners, cloudDisc::kCorners);
      surface->functionTable->setFogColorIndex(surface, view.fogColourIndex);
      surface->setFogSource(hardware ? kFogPerVertex : gfxmode::kFogNone);
      surface->setShadeSource(hardware ? kShadePerVertex : gfxmode::kShadeNone);
      surface->setFillMode(kFillTextured);
      surface->setTransparency(1);
      surface->functionTable->setTextureOption(surface, 1);
      surface->setTexture(bitmap);
      surface->functionTable->setTextureWrap(surface, 0);
      if (hardware) {
        surface->setAlphaSource(kAlphaConstant);
        surface->setConstantAlpha(cloudDisc::ringAlpha(int(out / size)));
      } else {
        surface->setAlphaSource(kAlphaPaletteBlend);
        surface->functionTable->setFillColorIndex(surface, 0, QZ::kHalfBlendRecord);
      }
      const Point3F corners[cloudDisc::kCorners] = {{x0, y0 + size, 0.0f},
                                                    {x0 + size, y0 + size, 0.0f},
                                                    {x0 + size, y0, 0.0f},
                                                    {x0, y0, 0.0f}};
      QZ::PointArray::VertexRef polygon[cloudDisc::kCorners];
      for (int c = 0; c < cloudDisc::kCorners; ++c) {
        const int k = fromBelow ? cloudDisc::kCorners - 1 - c : c;
        const int index = points.addPoint(corners[k]);
        if (hardware) lightCorner(view, corners[k], fromBelow, points.getPoint(index));
        polygon[c] = {index, k};
      }
      points.drawPoly(cloudDisc::kCorners, polygon, 0);
    }
  }
  // What follows draws opaque and whole again.
  surface->setAlphaSource(kAlphaOpaque);
  surface->setTransparency(0);
  view.camera->popTransform();
}

// A corner's haze by its distance from the centre and its colour from the
// lights: the heaps' sunlit tops seen from above, their undersides from below.
void CloudSheet::lightCorner(const CloudView& view, const Point3F& position, bool fromBelow,
                             QZ::TransformedPoint& p) {
  p.fog = cloudDisc::hazeAt(position);
  p.flags |= QZ::visibility::kLit;
  Point3F colour(1.0f, 1.0f, 1.0f);
  const Point3F normal(0.0f, 0.0f, fromBelow ? -1.0f : 1.0f);
  if (view.lights) view.lights->computeColor(position, normal, colour);
  p.red = std::min(colour.x, 1.0f);
  p.green = std::min(colour.y, 1.0f);
  p.blue = std::min(colour.z, 1.0f);
}
