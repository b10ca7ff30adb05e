#include "world/clouds/CloudSheet.h"

#include <algorithm>
#include <cstring>

#include "Core/code/Matrix.h"
#include "Core/code/ResourceManager.h"
#include "gfx/GFXBitmap.h"
#include "gfx/GFXSurface.h"
#include "services/input/PlayerInputMap.h"
#include "shapes/camera/Camera.h"
#include "shapes/lights/LightSet.h"
#include "shapes/materials/MaterialList.h"
#include "shapes/points/PointArray.h"
#include "world/clouds/CloudDisc.h"

namespace {

constexpr int32_t kFirstHardwareMode = 3;
constexpr float kFarDistance = 10000000.0f;  // the disc is never clipped by distance
using gfxmode::kFogPerVertex;
using gfxmode::kShadePerVertex;
constexpr uint32_t kAlphaConstant = 1;
using gfxmode::kFillTextured;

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
  if (view.displayMode < kFirstHardwareMode || !view.surface || !view.camera) return;
  for (int sector = 0; sector < cloudDisc::kSectors; ++sector) renderSector(view, sector);
}

void CloudSheet::renderSector(const CloudView& view, int sector) {
  const TMat3F centre(EulerF(0.0f, 0.0f, 0.0f),
                      Point3F(view.position.x, view.position.y, altitude_));
  view.camera->pushTransform(centre);
  GFXSurface* surface = view.surface;
  QZ::PointArray points(surface, view.camera);
  float du = 0.0f, dv = 0.0f;
  cloudDisc::textureOffset(view.position.x, view.position.y, &du, &dv);
  const QZ::MaterialList::Material& material = (*materials_)[0];
  GFXBitmap* texture =
      material.texture ? static_cast<GFXBitmap*>(material.texture->object) : nullptr;
  for (int ring = 0; ring < cloudDisc::kRings; ++ring) {
    const CloudDiscVertex* corners = cloudDisc::cell(sector, ring);
    points.reset();
    points.setFarDistance(kFarDistance);
    surface->functionTable->setFogColorIndex(surface, view.fogColourIndex);
    surface->setTransparency(0);
    float uv[cloudDisc::kCorners * 2];
    points.setTextureCoords(uv, cloudDisc::kCorners);
    points.useTextureCoords(true);
    surface->setTexture(texture);
    surface->functionTable->setTextureOption(surface, 1);
    surface->functionTable->setTextureWrap(surface, 1);
    surface->setFillMode(kFillTextured);
    points.useFog(true);
    points.useColors(true);
    surface->setFogSource(kFogPerVertex);
    surface->setAlphaSource(kAlphaConstant);
    surface->setConstantAlpha(cloudDisc::ringAlpha(ring));
    surface->setShadeSource(kShadePerVertex);
    QZ::PointArray::VertexRef polygon[cloudDisc::kCorners];
    for (int c = 0; c < cloudDisc::kCorners; ++c) {
      const CloudDiscVertex& corner = corners[c];
      uv[c * 2] = corner.u + du;
      uv[c * 2 + 1] = corner.v + dv;
      QZ::TransformedPoint& p = points.getPoint(points.addPoint(corner.position));
      p.fog = corner.haze;
      p.flags |= QZ::visibility::kLit;
      Point3F colour(1.0f, 1.0f, 1.0f);
      if (view.lights)
        view.lights->computeColor(corner.position, Point3F(0.0f, 0.0f, -1.0f), colour);
      p.red = std::min(colour.x, 1.0f);
      p.green = std::min(colour.y, 1.0f);
      p.blue = std::min(colour.z, 1.0f);
      const int i = cloudDisc::cornerFor(c, view.position.z, altitude_);
      polygon[c] = {i, i};
    }
    points.drawPoly(cloudDisc::kCorners, polygon, 0);
  }
  view.camera->popTransform();
}
