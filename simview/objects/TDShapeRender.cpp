// The render list, projection and drawing of the display objects, and the
// world's table of bullet holes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "gfx/GFXSurface.h"
#include "shapes/camera/Camera.h"
#include "shapes/instance/ShapeInstance.h"
#include "shapes/render/RenderContext.h"
#include "simview/objects/DisplayView.h"
#include "simview/objects/TDShapeObject.h"
#include "world/maths/SimAngles.h"
#include "world/maths/SimRect.h"

namespace {

TDShapeObject* listHead = nullptr;
TDShapeObject* listTail = nullptr;

constexpr float kHoleLift = 0.02f;  // off the surface along the normal

struct BulletHole {
  TDShapeObject* owner = nullptr;
  TDShapeObject* hole = nullptr;
  Point3F position{0, 0, 0};
  Point3F normal{0, 0, 1};
  EulerF angles{0, 0, 0};
  int32_t node = -1;
};

// Oldest first once it is full: a recycled record moves to the end. Never
// destroyed, as display objects that static owners release at exit clear
// their holes from it.
std::vector<BulletHole>& holes() {
  static auto* table = new std::vector<BulletHole>;
  return *table;
}

bool holesPreloaded = false;

}  // namespace

void TDShapeObject::queueForRender() {
  if (!testFlag(kShapeLoaded) || testFlag(kQueued)) return;
  flags_ |= kQueued;
  prev_ = listTail;
  next_ = nullptr;
  if (listTail)
    listTail->next_ = this;
  else
    listHead = this;
  listTail = this;
}

void TDShapeObject::unlinkFromRenderList() {
  if (!testFlag(kQueued)) return;
  if (next_) next_->prev_ = prev_;
  if (prev_) prev_->next_ = next_;
  if (listHead == this) listHead = next_;
  if (listTail == this) listTail = prev_;
  next_ = prev_ = nullptr;
  flags_ &= ~uint32_t(kQueued);
}

TDShapeObject* TDShapeObject::getRenderListHead() { return listHead; }

void TDShapeObject::clearRenderList() {
  for (TDShapeObject* o = listHead; o;) {
    TDShapeObject* next = o->next_;
    o->flags_ &= ~uint32_t(kQueued);
    o->frameWord_ = 0;
    o->next_ = o->prev_ = nullptr;
    o = next;
  }
  listHead = listTail = nullptr;
}

bool TDShapeObject::projectToScreen() {
  if (!testFlag(kShapeLoaded)) return false;
  QZ::Camera* camera = currentDisplayView().camera();
  if (!camera) return false;
  TMat3F identity;
  camera->pushTransform(identity.identity());
  QZ::TransformedPoint clip;
  camera->transformPoint(position_, clip);
  Point3F eye;
  mulPointByMatrix(position_, camera->getTopTransform(), eye);
  camera->popTransform();
  projected_.outcode = clip.flags;
  projected_.x = eye.x, projected_.y = eye.y, projected_.z = eye.z, projected_.w = clip.w;
  flags_ &= ~uint32_t(kOnScreen);
  if (instance_) instance_->setDetail(0);

  const float depth = projected_.y;
  const bool inRange = testFlag(kNoNearTest) || camera->farDistance() >= depth;
  const bool nearEnough = testFlag(kNoDistanceLimit) || depth < float(getFarDistance());
  // The screen test: the projected sphere of the object against the screen.
  bool onScreen = false;
  const RectI& screen = camera->getScreenRect();
  if (depth > camera->nearDistance() * 0.5f && clip.w > 0) {
    camera->project(clip);
    projected_.screenX = clip.screenX, projected_.screenY = clip.screenY;
    const float half = std::max(1.0f, camera->projectRadius(depth, getRadius()));
    const RectI bounds(int32_t(clip.screenX - half), int32_t(clip.screenY - half),
                       int32_t(clip.screenX + half), int32_t(clip.screenY + half));
    onScreen = intersectRectI(screen, bounds, &screenRect_);
  }
  const bool result = inRange || nearEnough || onScreen;
  if (result) flags_ |= kOnScreen;
  return result;
}

void TDShapeObject::renderShape() {
  QZ::RenderContext* context = currentDisplayView().context;
  if (!context || !instance_) return;
  QZ::Camera* camera = context->camera();
  if (testFlag(kBillboard)) {
    TMat3F cameraToWorld = camera->getTopTransform();
    cameraToWorld.inverse();
    setTransform(directionToAngles(cameraToWorld.translation, position_, 0.0f));
  }
  camera->pushTransform(transform_);
  if (GFXSurface* surface = context->surface()) {
    surface->setShadeSource(gfxmode::kShadeNone);
    surface->setFogSource(gfxmode::kFogNone);
  }
  instance_->render(*context);
  camera->popTransform();

  QZ::TransformedPoint above;
  camera->transformPoint(position_ + Point3F(0, 0, getRadius() * 0.5f), above);
  if (above.w > 0) {
    camera->project(above);
    labelAnchor_ = Point2I(int32_t(above.screenX), int32_t(above.screenY));
  }
}

void TDShapeObject::render() {
  renderShape();
  renderBulletHoles();
}

void TDShapeObject::renderBulletHoles() {
  TMat3F rotation = transform_;
  rotation.translation = Point3F(0, 0, 0);
  for (BulletHole& h : holes()) {
    if (h.owner != this || !h.hole) continue;
    TMat3F holeRotation, combined;
    holeRotation.identity().setRotation(h.angles);
    mulMatrix(holeRotation, rotation, combined);
    EulerF angles;
    combined.getAngles(angles);
    Point3F turned;
    mulPointByRotation(h.position, rotation, turned);
    h.hole->setPosition(turned + position_);
    h.hole->setTransform(angles);
    h.hole->render();
  }
}

void TDShapeObject::addBulletHole(int32_t node, const Point3F& point, const Point3F& normal) {
  std::vector<BulletHole>& table = holes();
  if (table.empty()) return;
  auto free = std::find_if(table.begin(), table.end(),
                           [](const BulletHole& h) { return h.owner == nullptr; });
  BulletHole* record;
  if (free != table.end()) {
    record = &*free;
  } else {
    const BulletHole oldest = table.front();
    table.erase(table.begin());
    table.push_back(oldest);
    record = &table.back();
  }
  record->node = node;
  record->owner = this;
  record->position = point + normal * kHoleLift;
  record->normal = normal;
  record->angles = directionToAngles(Point3F(0, 0, 0), normal, 0.0f);
}

void TDShapeObject::clearBulletHoles() {
  for (BulletHole& h : holes())
    if (h.owner == this) h.owner = nullptr;
}

int TDShapeObject::bulletHoleCount() const {
  return int(std::count_if(holes().begin(), holes().end(),
                           [this](const BulletHole& h) { return h.owner == this; }));
}

void TDShapeObject::preloadBulletHoles() {
  if (holesPreloaded) return;
  holesPreloaded = true;
  std::vector<BulletHole>& table = holes();
  table.clear();
  table.reserve(kBulletHoleCount);
  // Without the hole's shape the records stand, with objects that draw nothing
  // (one warning, not 500).
  bool shapeFound = true;
  for (int i = 0; i < kBulletHoleCount; ++i) {
    BulletHole h;
    h.hole = shapeFound ? new TDShapeObject("BullitHole.qzs") : new TDShapeObject;
    if (h.hole && !h.hole->testFlag(kShapeLoaded)) shapeFound = false;
    table.push_back(h);
  }
}

void TDShapeObject::shutdown() {
  for (BulletHole& h : holes()) {
    delete h.hole;
    h.hole = nullptr;
  }
  holes().clear();
  holesPreloaded = false;
  freePool();
}
