#pragma once
// A vertex after the camera has transformed it: its clip-space coordinates, its visibility code
// and, once projected, its screen position; then the attributes the surface takes with it.

#include <cstdint>

namespace QZ {

// Visibility codes of points, spheres and boxes against the view volume.
namespace visibility {
inline constexpr uint32_t kInside = 0;
inline constexpr uint32_t kNear = 1;      // in front of the near plane
inline constexpr uint32_t kFar = 2;       // beyond the far plane
inline constexpr uint32_t kDistance = 4;  // beyond the point array's own far distance
inline constexpr uint32_t kLeft = 8;
inline constexpr uint32_t kRight = 16;
inline constexpr uint32_t kAbove = 32;
inline constexpr uint32_t kBelow = 64;
inline constexpr uint32_t kOutside = 128;  // wholly outside
inline constexpr uint32_t kTestAll = 256;  // nothing inherited: test every plane
inline constexpr uint32_t kCameraPlanes = kNear | kFar | kLeft | kRight | kAbove | kBelow;  // 123
inline constexpr uint32_t kPlaneMask = 0x7F;    // the seven plane bits of a point's flags
inline constexpr uint32_t kLit = 0x1000;        // the point's colour has been computed
inline constexpr uint32_t kProjected = 0x2000;  // the screen position is valid
}  // namespace visibility

struct TransformedPoint {
  uint32_t flags;
  float screenX, screenY;
  float depth;  // 1 / w: the surface's q
  float x, y, z, w;
  float u, v;
  float distance;  // clipped against the point array's far distance
  float fog;
  float red, green, blue;
};

}  // namespace QZ
