#include "gfx/soft/PolySetup.h"

#include <algorithm>

namespace soft {

namespace {

double clampUnit(double value) { return std::clamp(value, 0.0, 1.0); }

// The triangle method over doubles; false when the triangle is not clockwise.
bool trianglePlaneOf(const ScreenVertex* p, const double* f, Plane& out) {
  const double dx2 = double(p[2].x) - p[1].x, dy2 = double(p[2].y) - p[1].y;
  const double dx0 = double(p[0].x) - p[1].x, dy0 = double(p[0].y) - p[1].y;
  const double area = dx2 * dy0 - dy2 * dx0;
  if (!(area > 0.0)) return false;
  const double e0 = f[0] - f[1], e2 = f[2] - f[1];
  out.a = (e2 * dy0 - e0 * dy2) / area;
  out.b = (e0 * dx2 - e2 * dx0) / area;
  out.c = f[0] - out.a * p[0].x - out.b * p[0].y;
  return true;
}

enum Shade { kNoShade, kLuminance, kFog };

template <bool Textured, bool Perspective, Shade S>
bool setupTriangle(const ScreenVertex* v, int32_t, PolygonGradients& g) {
  double f[3];
  for (int i = 0; i < 3; ++i) f[i] = v[i].q;
  if (!trianglePlaneOf(v, f, g.depth)) return false;
  if constexpr (Textured) {
    for (int i = 0; i < 3; ++i)
      f[i] = double(v[i].u) * (Perspective ? double(v[i].q) : 1.0) * 65536.0;
    trianglePlaneOf(v, f, g.u);
    for (int i = 0; i < 3; ++i)
      f[i] = double(v[i].v) * (Perspective ? double(v[i].q) : 1.0) * 65536.0;
    trianglePlaneOf(v, f, g.v);
  }
  if constexpr (S != kNoShade) {
    for (int i = 0; i < 3; ++i)
      f[i] = (S == kLuminance ? vertexLuminance(v[i]) : vertexFog(v[i])) * double(g.maximumShade);
    trianglePlaneOf(v, f, g.shade);
  }
  return true;
}

bool setupFlat(const ScreenVertex* v, int32_t count, PolygonGradients& g) {
  double q[100];
  if (count < 3 || count > 100) return false;
  for (int32_t i = 0; i < count; ++i) q[i] = v[i].q;
  return polygonPlane(v, count, q, g.depth);
}

bool setupPerspectivePolygon(const ScreenVertex* v, int32_t count, PolygonGradients& g) {
  double f[100];
  if (count < 3 || count > 100) return false;
  for (int32_t i = 0; i < count; ++i) f[i] = v[i].q;
  if (!polygonPlane(v, count, f, g.depth)) return false;
  for (int32_t i = 0; i < count; ++i) f[i] = double(v[i].u) * v[i].q * 65536.0;
  polygonPlane(v, count, f, g.u);
  for (int32_t i = 0; i < count; ++i) f[i] = double(v[i].v) * v[i].q * 65536.0;
  polygonPlane(v, count, f, g.v);
  return true;
}

bool acceptAll(const ScreenVertex*, int32_t, PolygonGradients&) { return true; }

}  // namespace

double vertexLuminance(const ScreenVertex& v) {
  return clampUnit(0.22 * v.red + 0.67 * v.green + 0.11 * v.blue);
}

double vertexFog(const ScreenVertex& v) { return clampUnit(v.fog); }

bool trianglePlane(const ScreenVertex* v, const float* values, Plane& out) {
  const double f[3] = {values[0], values[1], values[2]};
  return trianglePlaneOf(v, f, out);
}

bool polygonPlane(const ScreenVertex* v, int32_t count, const double* f, Plane& out) {
  double nx = 0.0, ny = 0.0, nz = 0.0;
  for (int32_t i = 0, p = count - 1; i < count; p = i++) {
    const double xp = v[p].x, yp = v[p].y, xc = v[i].x, yc = v[i].y;
    nx += (yp - yc) * (f[p] + f[i]);
    ny += (xp + xc) * (f[p] - f[i]);
    nz += (xp - xc) * (yp + yc);
  }
  if (!(nz > 0.0)) return false;
  out.a = -nx / nz;
  out.b = -ny / nz;
  out.c = f[0] - out.a * v[0].x - out.b * v[0].y;
  return true;
}

SetupRoutine triangleSetup(uint32_t state) {
  switch (state & 15) {
    case 0: return setupFlat;
    case 1: return setupTriangle<false, false, kLuminance>;
    case 8: return setupTriangle<false, false, kFog>;
    case 2: return setupTriangle<true, false, kNoShade>;
    case 3: return setupTriangle<true, false, kLuminance>;
    case 10: return setupTriangle<true, false, kFog>;
    case 6: return setupTriangle<true, true, kNoShade>;
    case 7: return setupTriangle<true, true, kLuminance>;
    case 14: return setupTriangle<true, true, kFog>;
    default: return acceptAll;
  }
}

SetupRoutine polygonSetup(uint32_t state) {
  switch (state & 15) {
    case 0: return setupFlat;
    case 6: return setupPerspectivePolygon;
    default: return acceptAll;
  }
}

}  // namespace soft
