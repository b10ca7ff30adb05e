#include "Core/code/Euler.h"

#include <algorithm>
#include <cmath>

#include "Core/code/Matrix.h"

// Ry * Rx * Rz in the row-vector convention: about y first, then x, then z.
TMat3F& EulerF::makeMatrix(TMat3F& out) const {
  if (x == 0.0f && y == 0.0f && z == 0.0f) return out.identityRotation();

  float sx = std::sin(x), cx = std::cos(x);
  float sy = std::sin(y), cy = std::cos(y);
  float sz = std::sin(z), cz = std::cos(z);

  out.m[0][0] = cy * cz - sx * sy * sz;
  out.m[0][1] = cy * sz + sx * sy * cz;
  out.m[0][2] = -cx * sy;
  out.m[1][0] = -cx * sz;
  out.m[1][1] = cx * cz;
  out.m[1][2] = sx;
  out.m[2][0] = sy * cz + sx * cy * sz;
  out.m[2][1] = sy * sz - sx * cy * cz;
  out.m[2][2] = cx * cy;
  out.flags = (out.flags | TMat3F::HasRotation) & ~TMat3F::HasScale;
  return out;
}

void matrixToEuler(EulerF& out, const TMat3F& m) {
  if (!(m.flags & TMat3F::HasRotation)) {
    out.set(0.0f, 0.0f, 0.0f);
    return;
  }
  float s = m.m[1][2];
  // Rounding can carry sin(x) a little past 1, where arcsin is not defined.
  out.x = std::asin(std::clamp(s, -1.0f, 1.0f));
  float up = s - 1.0f, down = s + 1.0f;
  if (up * up < 1e-12f || down * down < 1e-12f) {
    out.y = 0.0f;
    out.z = std::atan2(m.m[0][1], m.m[0][0]);
  } else {
    out.y = std::atan2(-m.m[0][2], m.m[2][2]);
    out.z = std::atan2(-m.m[1][0], m.m[1][1]);
  }
}
