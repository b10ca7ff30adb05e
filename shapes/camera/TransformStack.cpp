#include "shapes/camera/TransformStack.h"

namespace QZ {

TransformStack::TransformStack() {
  TMat3F identity;
  identity.identity();
  matrices_.push_back(identity);
}

void TransformStack::pushTranslation(const Point3F& p) {
  TMat3F next;
  translateMatrixLocal(p, top(), next);
  next.flags |= TMat3F::HasTranslation;
  matrices_.push_back(next);
}

void TransformStack::pushMatrix(const TMat3F& m) {
  TMat3F next;
  mulMatrix(m, top(), next);
  matrices_.push_back(next);
}

void TransformStack::pop() {
  if (matrices_.count() > 1) matrices_.pop_back();
}

}  // namespace QZ
