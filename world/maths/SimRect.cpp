#include "world/maths/SimRect.h"

#include <algorithm>

bool intersectRectI(const RectI& a, const RectI& b, RectI* out) {
  const int32_t left = std::max(std::min(a.x0, a.x1), std::min(b.x0, b.x1));
  const int32_t top = std::max(std::min(a.y0, a.y1), std::min(b.y0, b.y1));
  const int32_t right = std::min(a.x1, b.x1);
  const int32_t lower = std::min(a.y1, b.y1);
  if (left > right || top > lower) return false;
  if (out) out->setCorners(left, top, right, lower);
  return true;
}

bool rectContainsPoint(const RectI& r, const Point2I& p) {
  return r.x0 <= p.x && p.x <= r.x1 && r.y0 <= p.y && p.y <= r.y1;
}
