#pragma once
// A flat textured rectangle in the object's x-y plane (a blast ring, a
// cloud deck), seen from both sides, optionally turned to face the viewer.

#include <memory>

#include "simview/objects/TDShapeObject.h"

class GFXBitmap;
namespace QZ {
class MaterialList;
}

class TDRectObject : public TDShapeObject {
 public:
  explicit TDRectObject(const RectI& rect);
  ~TDRectObject() override;
  DISPLAY_POOLED(TDRectObject)

  float getRadius() const override;
  bool loadShape(const char* textureName) override;
  bool unloadShape() override;
  void render() override;

  // The lower-right corner moves to the upper-left one plus the size.
  void moveCorners(const Point2I& size);
  void setTexCoords(const Point2F& origin, const Point2F& size);
  const float* texCoords() const { return uv_; }
  const RectI& rect() const { return rect_; }
  void setFacing(bool on) { facing_ = on ? 1 : 0; }
  void setOffset(const Point3F& offset) { offset_ = offset; }

 private:
  void rebuildTexCoords();

  std::unique_ptr<QZ::MaterialList> materials_;
  uint32_t facing_ = 0;
  Point3F offset_{0, 0, 0};
  float uv_[8] = {};
  char textureName_[32] = {};
  RectI rect_;
  Point2F texOrigin_{0, 0};
  Point2F texSize_{1, 1};
};
