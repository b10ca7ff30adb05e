#include "simview/objects/WorldDisplayObjects.h"

#include "shapes/collision/CollisionList.h"
#include "shapes/instance/ShapeInstance.h"

TDWorldShapeObject::TDWorldShapeObject() = default;
TDWorldShapeObject::~TDWorldShapeObject() = default;

void TDWorldShapeObject::registerWithWorld() {
  world::DisplayFactory factory;
  factory.shape = []() -> std::unique_ptr<world::ShapeDisplay> {
    return std::make_unique<TDWorldShapeObject>();
  };
  factory.line = []() -> std::unique_ptr<world::LineDisplay> {
    return std::make_unique<TDWorldLineObject>();
  };
  factory.rect = []() -> std::unique_ptr<world::RectDisplay> {
    return std::make_unique<TDWorldRectObject>();
  };
  world::setDisplayFactory(factory);
}

void TDWorldShapeObject::setRotation(const Point3F& radians) {
  setTransform(EulerF(radians.x, radians.y, radians.z));
}

bool TDWorldShapeObject::getBounds(Point3F& min, Point3F& max) const {
  if (!instance_) return false;
  const QZ::Shape& shape = instance_->getShape();
  min = shape.boxMin;
  max = shape.boxMax;
  return true;
}

bool TDWorldShapeObject::lineTest(const Point3F& start, const Point3F& end, world::ShapeHit& hit) {
  QZ::CollisionList list;
  if (!collideLine(start, end, list) || list.count() == 0) return false;
  int best = 0;
  for (int i = 1; i < list.count(); ++i) {
    if (list[i].fraction < list[best].fraction) best = i;
  }
  const QZ::Shape& shape = instance_->getShape();
  const int32_t object = list[best].object;
  hit.node =
      object >= 0 && object < int32_t(shape.objects.count()) ? shape.objects.at(object)->node : -1;
  hit.point = list[best].point;
  hit.normal = list[best].normal;
  return true;
}

bool TDWorldShapeObject::startAnimation() {
  if (!instance_) return false;
  if (!thread_) thread_ = instance_->createThread();
  if (!thread_) return false;
  thread_->selectSequence(0);
  return true;
}

bool TDWorldShapeObject::animationLoops() const {
  return thread_ && thread_->sequence() && thread_->sequence()->cyclic != 0;
}

float TDWorldShapeObject::animationPosition() const { return thread_ ? thread_->position() : 0.0f; }

void TDWorldShapeObject::advanceAnimation(float dt) {
  if (thread_) thread_->advanceTime(dt);
}
