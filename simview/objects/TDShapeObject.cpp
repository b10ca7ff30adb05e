#include "simview/objects/TDShapeObject.h"

#include <cmath>
#include <cstring>

#include "Core/code/ResourceManager.h"
#include "shapes/collision/CollisionList.h"
#include "shapes/instance/ObjectInstance.h"
#include "shapes/instance/ShapeInstance.h"

namespace {

ResourceManager* resources = nullptr;

using NodeInstance = QZ::ShapeInstance::NodeInstance;

const NodeInstance* nodeAt(const QZ::ShapeInstance* instance, int32_t node) {
  if (!instance || node < 0 || node >= instance->nodeInstanceCount()) return nullptr;
  return instance->nodeInstance(node);
}

Point3F transformed(const Point3F& p, const TMat3F& m) {
  Point3F out;
  mulPointByMatrix(p, m, out);
  return out;
}

}  // namespace

TDShapeObject::TDShapeObject() { reset(); }

TDShapeObject::~TDShapeObject() { unloadShape(); }

void TDShapeObject::setResourceManager(ResourceManager* manager) { resources = manager; }

void TDShapeObject::reset() {
  position_ = Point3F(0, 0, 0);
  rotation_ = EulerF(0, 0, 0);
  instance_.reset();
  flags_ = 0x500;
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

bool TDShapeObject::loadShape(const char* name) {
  if (testFlag(kShapeLoaded)) return true;
  std::strncpy(name_, name ? name : "", kNameSize - 1);
  name_[kNameSize - 1] = '\0';
  ResourceObject* shape = resources ? resources->lock(name_) : nullptr;
  if (!shape || !shape->object) {
    if (shape) resources->unlock(shape);
    return false;  // a missing shape leaves the object without an instance
  }
  instance_ = std::make_unique<QZ::ShapeInstance>(shape, *resources);
  resources->unlock(shape);  // the instance holds its own lock
  flags_ |= kShapeLoaded | kNoDistanceLimit;
  return true;
}

bool TDShapeObject::unloadShape() {
  if (!testFlag(kShapeLoaded)) return false;
  instance_.reset();
  flags_ &= ~uint32_t(kShapeLoaded);
  return true;
}

void TDShapeObject::update(float) {
  if (instance_) instance_->animate();
}

void TDShapeObject::resetDamage() {
  if (!instance_) return;
  for (int32_t i = 0; i < instance_->nodeInstanceCount(); ++i) {
    NodeInstance* n = instance_->nodeInstance(i);
    if (!n) continue;
    n->visible = true;
    for (auto& object : n->objects)
      if (auto* s = dynamic_cast<QZ::ShapeInstance::ShapeObjectInstance*>(object.get()))
        s->visible = true;
  }
}

bool TDShapeObject::getNodeBox(int32_t node, Box3F& out, bool local) const {
  out = Box3F(Point3F(0, 0, 0), Point3F(0, 0, 0));
  const NodeInstance* n = nodeAt(instance_.get(), node);
  if (!n || n->objects.empty() || !n->visible) return false;
  Point3F minimum(-1, -1, -1), maximum(1, 1, 1), offset(0, 0, 0);
  if (auto* s = dynamic_cast<QZ::ShapeInstance::ShapeObjectInstance*>(n->objects[0].get())) {
    if (!s->getBox(*instance_, &minimum, &maximum))
      minimum = Point3F(-1, -1, -1), maximum = Point3F(1, 1, 1);
    offset = s->object()->offset;
  }
  if (n->world) {
    minimum = transformed(minimum + offset, *n->world);
    maximum = transformed(maximum + offset, *n->world);
  }
  if (!local) {
    minimum = transformed(minimum, transform_);
    maximum = transformed(maximum, transform_);
  }
  out = Box3F(minimum, maximum);
  return true;
}

bool TDShapeObject::getNodeCenter(int32_t node, Point3F& out, bool local) const {
  out = Point3F(0, 0, 0);
  const NodeInstance* n = nodeAt(instance_.get(), node);
  if (!n) return false;
  if (n->objects.empty() || !n->visible) {
    const QZ::Shape& shape = instance_->getShape();
    const QZ::Shape::Node* def = shape.nodes.at(node);
    if (def && def->defaultTransform >= 0)
      out = shape.transforms.at(def->defaultTransform)->translation;
    return true;
  }
  auto* s = dynamic_cast<QZ::ShapeInstance::ShapeObjectInstance*>(n->objects[0].get());
  Point3F minimum, maximum;
  if (!s || !s->getBox(*instance_, &minimum, &maximum)) return false;
  Point3F centre = (minimum + maximum) * 0.5f + s->object()->offset;
  if (n->world) centre = transformed(centre, *n->world);
  out = local ? centre : transformed(centre, transform_);
  return true;
}

bool TDShapeObject::getNodeExtent(int32_t node, Point3F& out) const {
  out = Point3F(0, 0, 0);
  Box3F box;
  if (!getNodeBox(node, box, true)) return false;
  auto far = [](float lo, float hi) { return std::fabs(lo) > std::fabs(hi) ? lo : hi; };
  const Point3F f(far(box.minimum.x, box.maximum.x), far(box.minimum.y, box.maximum.y),
                  far(box.minimum.z, box.maximum.z));
  out = (box.minimum + box.maximum) * 0.5f;
  const float ax = std::fabs(f.x), ay = std::fabs(f.y), az = std::fabs(f.z);
  if (ax > ay && ax > az)
    out.x = f.x;
  else if (ay > ax && ay > az)
    out.y = f.y;
  else
    out.z = f.z;
  return true;
}

bool TDShapeObject::collectNodeTree(int32_t node, std::vector<int32_t>& out) const {
  out.clear();
  if (!nodeAt(instance_.get(), node)) return false;
  const QZ::Shape& shape = instance_->getShape();
  // Children first in sibling order, each followed by its own descendants.
  std::vector<int32_t> pending{node};
  while (!pending.empty()) {
    const int32_t parent = pending.back();
    pending.pop_back();
    std::vector<int32_t> children;
    for (int32_t i = 0; i < int32_t(shape.nodes.count()); ++i)
      if (shape.nodes.at(i)->parent == parent) children.push_back(i);
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
    if (parent != node) out.push_back(parent);
  }
  return true;
}

bool TDShapeObject::collideLine(const Point3F& start, const Point3F& end, QZ::CollisionList& list) {
  if (!instance_) return false;
  return instance_->collideLine(0, start, end, &inverse_, list, true);
}

bool TDShapeObject::detachNode(int32_t node) {
  const NodeInstance* n = nodeAt(instance_.get(), node);
  if (!n || !n->visible) return false;
  std::vector<int32_t> tree;
  collectNodeTree(node, tree);
  tree.push_back(node);
  for (int32_t i : tree) {
    NodeInstance* hidden = instance_->nodeInstance(i);
    if (!hidden) continue;
    hidden->visible = false;
    for (auto& object : hidden->objects)
      if (auto* s = dynamic_cast<QZ::ShapeInstance::ShapeObjectInstance*>(object.get()))
        s->visible = false;
  }
  return true;
}
