#pragma once
// QZ::TransformStack: the matrices of the objects being drawn, innermost on top. The top maps the
// current object's coordinates into camera space while a frame is drawn.

#include <cstddef>

#include "Core/code/Matrix.h"
#include "Core/code/Point.h"
#include "Core/code/Vector.h"

namespace QZ {

class TransformStack {
 public:
  TransformStack();  // holds one identity
  virtual ~TransformStack() = default;
  TransformStack(const TransformStack&) = delete;
  TransformStack& operator=(const TransformStack&) = delete;

  // A new top with the previous top's rotation, moved to p as the previous top places it.
  virtual void pushTranslation(const Point3F& p);
  // A new top = m * previous top (m applied first).
  virtual void pushMatrix(const TMat3F& m);

  // Drops the top; the base matrix always stays, so the top is always valid.
  void pop();
  const TMat3F& top() const { return *matrices_.last(); }
  std::ptrdiff_t depth() const { return matrices_.count(); }

 private:
  Vector<TMat3F> matrices_{5};
};

}  // namespace QZ
