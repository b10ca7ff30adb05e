#include "simview/objects/WorldDisplayObjects.h"

#include <memory>

#include "shapes/collision/CollisionList.h"
#include "shapes/instance/ShapeInstance.h"
#include "simview/objects/TDLineObject.h"
#include "simview/objects/TDRectObject.h"
#include "simview/objects/TDShapeObject.h"
#include "world/display/WorldDisplays.h"

namespace {

void applyFlags(TDShapeObject& object, uint32_t set, uint32_t clear) {
  object.setFlag(clear, false);
  object.setFlag(set, true);
}

class ShapeDisplayObject : public TDShapeObject, public world::ShapeDisplay {
 public:
  ShapeDisplayObject() = default;
  explicit ShapeDisplayObject(std::unique_ptr<QZ::ShapeInstance> piece)
      : TDShapeObject(std::move(piece)) {}
  DISPLAY_POOLED(ShapeDisplayObject)
  ~ShapeDisplayObject() override { ShapeDisplayObject::unloadShape(); }

  bool loadShape(const char* name) override { return TDShapeObject::loadShape(name); }
  bool unloadShape() override {
    if (thread_ && instance_) instance_->destroyThread(thread_);
    thread_ = nullptr;
    return TDShapeObject::unloadShape();
  }
  void setPosition(const Point3F& p) override { TDShapeObject::setPosition(p); }
  void setRotation(const Point3F& r) override { setTransform(EulerF(r.x, r.y, r.z)); }
  void changeFlags(uint32_t set, uint32_t clear) override { applyFlags(*this, set, clear); }
  float getRadius() const override { return TDShapeObject::getRadius(); }
  bool getBounds(Point3F& min, Point3F& max) const override {
    if (!instance_) return false;
    min = instance_->getShape().boxMin;
    max = instance_->getShape().boxMax;
    return true;
  }
  void update(float dt) override { TDShapeObject::update(dt); }
  void queueForRender() override { TDShapeObject::queueForRender(); }
  bool lineTest(const Point3F& start, const Point3F& end, world::ShapeHit& hit) override {
    QZ::CollisionList list;
    if (!collideLine(start, end, list) || list.count() == 0) return false;
    const int32_t best = list.nearest();
    const QZ::Shape& shape = instance_->getShape();
    const int32_t object = list[best].object;
    hit.node = object >= 0 && object < int32_t(shape.objects.count())
                   ? shape.objects.at(object)->node
                   : -1;
    hit.point = list[best].point;
    hit.normal = list[best].normal;
    return true;
  }
  void addBulletHole(int32_t node, const Point3F& point, const Point3F& normal) override {
    TDShapeObject::addBulletHole(node, point, normal);
  }
  bool startAnimation() override {
    if (!instance_ || instance_->getShape().sequences.count() == 0) return false;
    if (!thread_) thread_ = instance_->createThread();
    if (thread_) thread_->selectSequence(0, 0.0f);
    return thread_ != nullptr;
  }
  bool hasAnimation() const override { return thread_ != nullptr; }
  bool animationLoops() const override {
    return thread_ && thread_->sequence() && thread_->sequence()->cyclic != 0;
  }
  float animationPosition() const override { return thread_ ? thread_->position() : 0.0f; }
  void advanceAnimation(float dt) override {
    if (thread_) thread_->advanceTime(dt);
  }

 private:
  QZ::ShapeInstance::Thread* thread_ = nullptr;
};

class LineDisplayObject : public TDLineObject, public world::LineDisplay {
 public:
  DISPLAY_POOLED(LineDisplayObject)
  bool loadShape(const char* name) override { return TDLineObject::loadShape(name); }
  void setEnds(const Point3F& a, const Point3F& b) override {
    setEndPoints(a, b);
    TDShapeObject::setTransform(getRotation());
  }
  void setColor(float red, float green, float blue) override {
    fillColour = Point3F(red, green, blue);
  }
  void setWidth(float w) override { width = w; }
  void setIntensity(uint8_t intensity) override { setTranslucent(intensity); }
  void setRotation(const Point3F& r) override {
    TDShapeObject::setTransform(EulerF(r.x, r.y, r.z));
  }
  void update(float dt) override { TDLineObject::update(dt); }
  void queueForRender() override { TDShapeObject::queueForRender(); }
};

class RectDisplayObject : public TDRectObject, public world::RectDisplay {
 public:
  RectDisplayObject() : TDRectObject(RectI(0, 0, 0, 0)) {}
  DISPLAY_POOLED(RectDisplayObject)
  bool loadBitmap(const char* name) override { return TDRectObject::loadShape(name); }
  void setPlacement(const Point3F& position, const Point3F& rotation) override {
    TDShapeObject::setPosition(position);
    TDShapeObject::setTransform(EulerF(rotation.x, rotation.y, rotation.z));
  }
  void changeFlags(uint32_t set, uint32_t clear) override { applyFlags(*this, set, clear); }
  void setIntensity(uint8_t intensity) override { setTranslucent(intensity); }
  void moveCorners(int32_t width, int32_t height) override {
    TDRectObject::moveCorners(Point2I(width, height));
  }
  void update(float dt) override { TDRectObject::update(dt); }
  void queueForRender() override { TDShapeObject::queueForRender(); }
};

template <typename Interface, typename Object>
std::unique_ptr<Interface> make() {
  return std::unique_ptr<Interface>(new Object);
}

}  // namespace

void registerWorldDisplays() {
  world::DisplayFactory factory;
  factory.shape = make<world::ShapeDisplay, ShapeDisplayObject>;
  factory.line = make<world::LineDisplay, LineDisplayObject>;
  factory.rect = make<world::RectDisplay, RectDisplayObject>;
  world::setDisplayFactory(factory);
}

std::unique_ptr<world::ShapeDisplay> makeShapePiece(std::unique_ptr<QZ::ShapeInstance> piece) {
  if (!piece) return nullptr;
  return std::unique_ptr<world::ShapeDisplay>(new ShapeDisplayObject(std::move(piece)));
}

void freeWorldDisplayPools() {
  ShapeDisplayObject::freePool();
  LineDisplayObject::freePool();
  RectDisplayObject::freePool();
}
