#include "simview/objects/TDRectObject.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Core/code/ResourceManager.h"
#include "gfx/GFXFunctionTable.h"
#include "gfx/GFXSurface.h"
#include "shapes/camera/Camera.h"
#include "shapes/materials/MaterialList.h"
#include "shapes/points/PointArray.h"
#include "shapes/render/RenderContext.h"
#include "simview/objects/DisplayView.h"

namespace {

constexpr uint32_t kRectMaterialFlags = 1027;  // a texture, smooth shading

}  // namespace

TDRectObject::TDRectObject(const RectI& rect) : rect_(rect) {
  flags_ |= kNoNearTest | kNoDistanceLimit;
  rebuildTexCoords();
}

TDRectObject::~TDRectObject() { TDRectObject::unloadShape(); }

float TDRectObject::getRadius() const {
  return float(std::abs(std::max(rect_.x1 - rect_.x0, rect_.y1 - rect_.y0))) * 0.5f;
}

void TDRectObject::moveCorners(const Point2I& size) {
  rect_.x1 = rect_.x0 + size.x;
  rect_.y1 = rect_.y0 + size.y;
  rebuildTexCoords();
}

void TDRectObject::setTexCoords(const Point2F& origin, const Point2F& size) {
  texOrigin_ = origin;
  texSize_ = size;
  rebuildTexCoords();
}

void TDRectObject::rebuildTexCoords() {
  const float u = texOrigin_.x, v = texOrigin_.y, du = texSize_.x, dv = texSize_.y;
  const float uv[8] = {u, v, u + du, v, u + du, v + dv, u, v + dv};
  std::memcpy(uv_, uv, sizeof uv_);
}

bool TDRectObject::loadShape(const char* textureName) {
  if (textureName && *textureName) {
    std::snprintf(textureName_, sizeof textureName_, "%s", textureName);
    materials_ = std::make_unique<QZ::MaterialList>(1, 1);
    QZ::MaterialList::Material& m = (*materials_)[0];
    m.flags = kRectMaterialFlags;
    std::snprintf(m.textureName, sizeof m.textureName, "%s", textureName_);
    materials_->load(resourceManager());
    rebuildTexCoords();
  }
  flags_ |= kShapeLoaded;
  return true;
}

bool TDRectObject::unloadShape() {
  materials_.reset();
  return TDShapeObject::unloadShape();
}

void TDRectObject::render() {
  QZ::RenderContext* context = currentDisplayView().context;
  GFXSurface* surface = currentDisplayView().surface();
  if (!context || !surface) return;
  QZ::Camera* camera = context->camera();
  QZ::PointArray points(surface, camera);
  points.useTextureCoords(true);
  points.setTextureCoords(uv_, 4);
  points.useFog(testFlag(kFogged));
  points.useColors(false);
  points.setFarDistance(testFlag(kNoDistanceLimit) ? 10000000.0f : 100000.0f);
  const int32_t w = rect_.x1 - rect_.x0, h = rect_.y1 - rect_.y0;
  const Point3F corners[4] = {
      Point3F(float(-w / 2), float(-h / 2), 0), Point3F(float(w / 2), float(-h / 2), 0),
      Point3F(float(w / 2), float(h / 2), 0), Point3F(float(-w / 2), float(h / 2), 0)};
  if (facing_) {
    Point3F d = currentDisplayView().viewPosition - position_;
    d.normalize();
    // atan2 keeps a viewer level with the rectangle (d.z = 0) defined.
    setTransform(EulerF(std::atan2(-d.y, d.z), std::atan2(d.x, d.z), rotation_.z));
  }
  camera->pushTransform(transform_);
  for (const Point3F& c : corners) {
    const Point3F p = c + Point3F(float(rect_.x0), float(rect_.y0), 0) - offset_;
    QZ::TransformedPoint& t = points.getPoint(points.addPoint(p));
    t.fog = 0;
    t.red = t.green = t.blue = 1.0f;
    t.flags |= QZ::visibility::kLit;
  }
  // The winding that faces the camera, so both sides show.
  Point3F e[3];
  const int pick[3] = {0, 1, 3};
  for (int i = 0; i < 3; ++i) mulPointByMatrix(corners[pick[i]], camera->getTopTransform(), e[i]);
  camera->popTransform();
  Point3F normal;
  crossProduct(e[1] - e[0], e[2] - e[0], normal);
  // Camera space is x right, y depth, z up: the normal's depth decides.
  const bool front = normal.y < 0;
  const QZ::PointArray::VertexRef forward[4] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
  const QZ::PointArray::VertexRef reverse[4] = {{3, 3}, {2, 2}, {1, 1}, {0, 0}};
  surface->setFillMode(gfxmode::kFillTextured);
  surface->setFogSource(testFlag(kFogged) ? gfxmode::kFogPerVertex : gfxmode::kFogNone);
  surface->setShadeSource(testFlag(kShadedPerVertex) ? gfxmode::kShadePerVertex
                                                     : gfxmode::kShadeNone);
  surface->getFunctionTable()->setTextureOption(surface, 1);
  if (translucent_) {
    surface->setAlphaSource(gfxmode::kAlphaTexture);
    surface->setTransparency(0);
  } else {
    surface->setAlphaSource(gfxmode::kAlphaOpaque);
    surface->setTransparency(1);
  }
  if (materials_ && materials_->getRecordCount() > 0 && (*materials_)[0].texture)
    surface->setTexture(static_cast<GFXBitmap*>((*materials_)[0].texture->object));
  points.drawPoly(4, front ? forward : reverse, 0);
  surface->setAlphaSource(gfxmode::kAlphaOpaque);
}
