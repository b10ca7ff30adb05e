#include "simview/objects/TDLineObject.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Core/code/ResourceManager.h"
#include "gfx/GFXFunctionTable.h"
#include "gfx/GFXSurface.h"
#include "shapes/camera/Camera.h"
#include "shapes/materials/MaterialList.h"
#include "shapes/points/PointArray.h"
#include "shapes/render/RenderContext.h"
#include "simview/objects/DisplayView.h"
#include "world/maths/SimAngles.h"

namespace {

constexpr float kFarPoints = 10000000.0f;
constexpr uint32_t kTracerMaterialFlags = 1027;  // a texture, smooth shading

GFXBitmap* materialBitmap(QZ::MaterialList* materials) {
  if (!materials || materials->getRecordCount() == 0) return nullptr;
  ResourceObject* texture = (*materials)[0].texture;
  return texture ? static_cast<GFXBitmap*>(texture->object) : nullptr;
}

}  // namespace

TDLineObject::TDLineObject() { TDShapeObject::reset(); }

TDLineObject::~TDLineObject() { TDLineObject::unloadShape(); }

void TDLineObject::setEndPoints(const Point3F& start, const Point3F& end) {
  position_ = start;
  end_ = end;
  rotation_ = directionToAngles(end, start, 0.0f);
}

void TDLineObject::setPosition(const Point3F& position) {
  TDShapeObject::setPosition(position);
  end_ = position;
}

float TDLineObject::drawnLength() const { return std::max(width, (end_ - position_).len()); }

bool TDLineObject::loadShape(const char* materialName) {
  if (materialName && *materialName) {
    std::snprintf(materialName_, sizeof materialName_, "%s", materialName);
    materials_ = std::make_unique<QZ::MaterialList>(1, 1);
    QZ::MaterialList::Material& m = (*materials_)[0];
    m.flags = kTracerMaterialFlags;
    std::snprintf(m.textureName, sizeof m.textureName, "%s", materialName_);
    materials_->load(resourceManager());
    static constexpr float kCorners[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    std::memcpy(uv_, kCorners, sizeof uv_);
  }
  flags_ |= kShapeLoaded;
  return true;
}

bool TDLineObject::unloadShape() {
  materials_.reset();
  return TDShapeObject::unloadShape();
}

void TDLineObject::render() {
  QZ::RenderContext* context = currentDisplayView().context;
  GFXSurface* surface = currentDisplayView().surface();
  if (!context || !surface) return;
  QZ::Camera* camera = context->camera();
  QZ::PointArray points(surface, camera);
  surface->setConstantAlpha(1.0f);
  GFXBitmap* bitmap = materialBitmap(materials_.get());
  const bool textured = bitmap && (surface->getKind() & 1);
  if (textured) {
    surface->setFillMode(gfxmode::kFillTextured);
    surface->setFogSource(gfxmode::kFogNone);
    surface->setShadeSource(gfxmode::kShadeNone);
    points.useTextureCoords(true);
    points.setTextureCoords(uv_, 4);
    surface->setTexture(bitmap);
    surface->getFunctionTable()->setTextureOption(surface, 1);
    surface->setTransparency(0);
    surface->setAlphaSource(gfxmode::kAlphaTexture);
  } else {
    const float rgb[3] = {fillColour.x, fillColour.y, fillColour.z};
    surface->getFunctionTable()->setFillColor(surface, rgb);
    surface->setFillMode(gfxmode::kFillSolid);
    surface->setFogSource(gfxmode::kFogNone);
    surface->setShadeSource(gfxmode::kShadeNone);
    surface->setTransparency(0);
    if (currentDisplayView().displayMode > 2) {
      surface->setAlphaSource(gfxmode::kAlphaConstant);
      surface->setConstantAlpha(float(translucent_) / 256.0f);
    } else {
      surface->setAlphaSource(gfxmode::kAlphaOpaque);
    }
  }
  points.useFog(false);
  points.useColors(false);
  points.setFarDistance(kFarPoints);
  const float length = drawnLength();
  camera->pushTransform(transform_);
  for (float y : {0.0f, -length})
    for (int k = 0; k < 3; ++k) {
      const float a = float(k) * 2.0944f;
      points.addPoint(Point3F(width * std::cos(a), y, width * std::sin(a)));
    }
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    const QZ::PointArray::VertexRef side[4] = {{i, 1}, {j, 2}, {j + 3, 3}, {i + 3, 0}};
    points.drawPoly(4, side, 0);
  }
  const QZ::PointArray::VertexRef front[3] = {{2, 0}, {1, 1}, {0, 2}};
  const QZ::PointArray::VertexRef back[3] = {{0, 0}, {1, 1}, {2, 2}};
  points.drawPoly(3, front, 0);
  points.drawPoly(3, back, 0);
  camera->popTransform();
  surface->setAlphaSource(gfxmode::kAlphaOpaque);
  surface->setConstantAlpha(1.0f);
}
