#include "Core/code/SignTests.h"

// Each product fits 64 bits, but two or three of them near (-2^31)^2 do not: the sums are 128-bit.
using Wide = __int128;

namespace {

Wide dot3(const Point3I& a, const Point3I& b) {
  return Wide(int64_t(a.x) * b.x) + Wide(int64_t(a.y) * b.y) + Wide(int64_t(a.z) * b.z);
}

}  // namespace

int32_t fixedDotSign2(const Point2I& a, const Point2I& b) {
  return Wide(int64_t(a.x) * b.x) + Wide(int64_t(a.y) * b.y) >= 0 ? 1 : -1;
}

int32_t fixedDotSign3(const Point3I& a, const Point3I& b) { return dot3(a, b) >= 0 ? 1 : -1; }

int32_t fixedPlaneSign(const Point3I& a, const Point3I& b, uint32_t d) {
  return dot3(a, b) + Wide(d) >= 0 ? 1 : -1;
}
