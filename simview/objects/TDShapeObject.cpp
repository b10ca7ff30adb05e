#include "simview/objects/TDShapeObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Core/code/AssertLog.h"
#include "Core/code/ResourceManager.h"
#include "shapes/collision/CollisionList.h"
#include "shapes/instance/ObjectInstance.h"
#include "shapes/instance/ShapeInstance.h"
#include "world/tables/ObjectTypeTable.h"

namespace {

ResourceManager* resources = nullptr;

void formatShapeCode(char (&name)[24], uint8_t a, uint8_t b, uint8_t c) {
  std::snprintf(name, sizeof name, "%02x%02x00%02x.qzs", a, b, c);
}

}  // namespace

TDShapeObject::TDShapeObject() { TDShapeObject::reset(); }

TDShapeObject::TDShapeObject(const char* shapeName) {
  TDShapeObject::reset();
  TDShapeObject::loadShape(shapeName);
}

TDShapeObject::TDShapeObject(uint8_t a, uint8_t b, uint8_t c) {
  TDShapeObject::reset();
  char name[24];
  formatShapeCode(name, a, b, c);
  TDShapeObject::loadShape(name);
}

TDShapeObject::TDShapeObject(std::unique_ptr<QZ::ShapeInstance> piece) {
  TDShapeObject::reset();
  instance_ = std::move(piece);
  flags_ |= kShapeLoaded;
}

TDShapeObject::~TDShapeObject() {
  TDShapeObject::unloadShape();
  clearBulletHoles();  // holes given to an object without a shape too
}

void TDShapeObject::setResourceManager(ResourceManager* manager) { resources = manager; }

ResourceManager* TDShapeObject::resourceManager() { return resources; }

void TDShapeObject::reset() {
  position_ = Point3F(0, 0, 0);
  rotation_ = EulerF(0, 0, 0);
  unlinkFromRenderList();
  instance_.reset();
  flags_ = kFogged | kResetMark;
  frameWord_ = 0;
  name_[0] = '\0';
  transform_.identity();
  inverse_.identity();
}

void TDShapeObject::setPosition(const Point3F& position) {
  position_ = position;
  transform_.translation = position;
  inverse_.translation = position * -1.0f;
  transform_.flags |= TMat3F::HasTranslation;
  inverse_.flags |= TMat3F::HasTranslation;
}

void TDShapeObject::setTransform(const EulerF& rotation) {
  rotation_ = rotation;
  transform_.set(rotation, position_);
  inverse_ = transform_;
  inverse_.inverse();
}

float TDShapeObject::getRadius() const {
  if (!instance_) return 0.0f;
  const QZ::Shape& s = instance_->getShape();
  return std::fabs(std::max(s.boxMax.x - s.boxMin.x, s.boxMax.y - s.boxMin.y)) * 0.5f;
}

void TDShapeObject::setThreadTime(uint32_t thread, uint32_t frame) {
  if (!instance_ || instance_->threadCount() == 0) return;
  const int32_t index = std::min<int32_t>(int32_t(std::min<uint32_t>(thread, 0x7fffffff)),
                                          instance_->threadCount() - 1);
  QZ::ShapeInstance::Thread* t = instance_->threadAt(index);
  const QZ::Shape& shape = instance_->getShape();
  const int32_t sequence = t ? t->sequenceIndex() : -1;
  if (sequence < 0 || sequence >= int32_t(shape.sequences.count())) return;
  const float length = shape.sequences.at(sequence)->duration;
  if (length <= 0.0f) return;
  float at = float(frame);
  if (at >= length) at = float(int32_t(length - 1.0f));
  t->setPosition(std::max(0.0f, at / length));
}

bool TDShapeObject::loadShape(const char* name) {
  if (testFlag(kShapeLoaded)) return true;
  flags_ &= ~uint32_t(kQueued);
  std::strncpy(name_, name ? name : "", kNameSize - 1);
  name_[kNameSize - 1] = '\0';
  ResourceObject* shape = resources ? resources->lock(name_) : nullptr;
  if (!shape || !shape->object) {
    if (shape) resources->unlock(shape);
    AssertLog::report(AssertLog::Warning, __FILE__, __LINE__,
                      AssertLog::format("display object: no shape \"%s\"", name_));
    return false;  // a missing shape leaves the object without an instance
  }
  instance_ = std::make_unique<QZ::ShapeInstance>(shape, *resources);
  resources->unlock(shape);  // the instance holds its own lock
  flags_ |= kShapeLoaded | kNoDistanceLimit;
  return true;
}

bool TDShapeObject::loadShapeByCode(uint8_t a, uint8_t b, uint8_t c) {
  char name[24];
  formatShapeCode(name, a, b, c);
  return loadShape(name);
}

bool TDShapeObject::unloadShape() {
  if (!testFlag(kShapeLoaded)) return false;
  clearBulletHoles();
  unlinkFromRenderList();
  instance_.reset();
  flags_ &= ~uint32_t(kShapeLoaded);
  return true;
}

void TDShapeObject::update(float) {
  if (instance_) instance_->animate();
}

void TDShapeObject::resetDamage() {
  clearBulletHoles();
  if (!instance_) return;
  for (int32_t i = 0; i < instance_->nodeInstanceCount(); ++i) {
    QZ::ShapeInstance::NodeInstance* n = instance_->nodeInstance(i);
    if (!n) continue;
    n->visible = true;
    for (auto& object : n->objects)
      if (auto* s = dynamic_cast<QZ::ShapeInstance::ShapeObjectInstance*>(object.get()))
        s->visible = true;
  }
}

bool TDShapeObject::collideLine(const Point3F& start, const Point3F& end, QZ::CollisionList& list) {
  if (!instance_) return false;
  return instance_->collideLine(0, start, end, &inverse_, list, true);
}

TDArtifactObject::TDArtifactObject() { TDArtifactObject::reset(); }

TDArtifactObject::TDArtifactObject(uint8_t a, uint8_t b, uint8_t c) : TDShapeObject(a, b, c) {
  word_ = 0;
  if (ObjectTypeTable::getShadow(a, b) != 0) flags_ |= kShadow;
}

void TDArtifactObject::reset() {
  TDShapeObject::reset();
  word_ = 0;
}
