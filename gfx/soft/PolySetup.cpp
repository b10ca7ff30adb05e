#include "gfx/soft/PolySetup.h"

#include <algorithm>

#include "gfx/soft/DoublePair.h"

namespace soft {

namespace {

double clampUnit(double value) { return std::clamp(value, 0.0, 1.0); }

// What a triangle's three positions give each of its planes, worked out
// once: the two lanes hold what the plane's x and y slopes are made of.
struct TriangleFrame {
  DoublePair first{0.0, 0.0}, second{0.0, 0.0}, area{0.0};
  double x0 = 0.0, y0 = 0.0;
};

// False when the triangle is not clockwise.
bool frameOf(const ScreenVertex* p, TriangleFrame& t) {
  const double dx2 = double(p[2].x) - p[1].x, dy2 = double(p[2].y) - p[1].y;
  const double dx0 = double(p[0].x) - p[1].x, dy0 = double(p[0].y) - p[1].y;
  const double area = dx2 * dy0 - dy2 * dx0;
  if (!(area > 0.0)) return false;
  t.first = DoublePair(dy0, dx2);
  t.second = DoublePair(dy2, dx0);
  t.area = DoublePair(area);
  t.x0 = p[0].x;
  t.y0 = p[0].y;
  return true;
}

// The triangle method over doubles: both slopes in one packed division,
// which rounds as the two scalar ones do.
void planeOf(const TriangleFrame& t, const double* f, Plane& out) {
  const double e0 = f[0] - f[1], e2 = f[2] - f[1];
  const DoublePair slopes = (DoublePair(e2, e0) * t.first - DoublePair(e0, e2) * t.second) / t.area;
  out.a = slopes.lo();
  out.b = slopes.hi();
  out.c = f[0] - out.a * t.x0 - out.b * t.y0;
}

enum Shade { kNoShade, kLuminance, kFog };

template <bool Textured, bool Perspective, Shade S>
bool setupTriangle(const ScreenVertex* v, int32_t, PolygonGradients& g) {
  TriangleFrame t;
  if (!frameOf(v, t)) return false;
  double f[3];
  for (int i = 0; i < 3; ++i) f[i] = v[i].q;
  planeOf(t, f, g.depth);
  if constexpr (Textured) {
    for (int i = 0; i < 3; ++i)
      f[i] = double(v[i].u) * (Perspective ? double(v[i].q) : 1.0) * 65536.0;
    planeOf(t, f, g.u);
    for (int i = 0; i < 3; ++i)
      f[i] = double(v[i].v) * (Perspective ? double(v[i].q) : 1.0) * 65536.0;
    planeOf(t, f, g.v);
  }
  if constexpr (S != kNoShade) {
    for (int i = 0; i < 3; ++i)
      f[i] = (S == kLuminance ? vertexLuminance(v[i]) : vertexFog(v[i])) * double(g.maximumShade);
    planeOf(t, f, g.shade);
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
  TriangleFrame t;
  if (!frameOf(v, t)) return false;
  planeOf(t, f, out);
  return true;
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
