// Smooth surfaces: a loft through cross-sections along y and an aerofoil panel through chord
// sections, each a ring of points per section joined into a band of quads whose vertex normals
// average the faces around them.
#include <algorithm>
#include <cmath>

#include "tools/shapebuild/Primitives.h"

namespace shapebuild {

namespace {

using Ring = std::vector<Point3F>;

Point3F cross(const Point3F& a, const Point3F& b) {
  return Point3F(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

Point3F centroid(const Ring& ring) {
  Point3F sum(0, 0, 0);
  for (const Point3F& p : ring) sum += p;
  return sum * (1.0f / float(ring.size()));
}

Point3F unit(Point3F v, const Point3F& fallback) {
  const float length = v.len();
  return length > 1e-9f ? v * (1.0f / length) : fallback;
}

// The band of rings, closed around each ring, with flat caps at open ends; normals outward.
std::vector<Triangle> band(const std::vector<Ring>& rings, const Point3F& along) {
  std::vector<Triangle> out;
  const size_t n = rings.front().size();
  std::vector<Point3F> centres;
  for (const Ring& r : rings) centres.push_back(centroid(r));
  // The faces of each quad, oriented by the centre of its two rings.
  struct Face {
    size_t ring[3], index[3];
    Point3F normal;
  };
  std::vector<Face> faces;
  std::vector<std::vector<Point3F>> sums(rings.size(), std::vector<Point3F>(n, Point3F(0, 0, 0)));
  auto addFace = [&](size_t r0, size_t i0, size_t r1, size_t i1, size_t r2, size_t i2) {
    Face f{{r0, r1, r2}, {i0, i1, i2}, Point3F(0, 0, 0)};
    const Point3F& a = rings[r0][i0];
    const Point3F& b = rings[r1][i1];
    const Point3F& c = rings[r2][i2];
    Point3F normal = cross(b - c, a - c);
    if (normal.len() < 1e-12f) return;  // a sliver where a ring shrinks to a point
    const Point3F inside = (centres[r0] + centres[r1] + centres[r2]) * (1.0f / 3.0f);
    if (dotProduct(normal, (a + b + c) * (1.0f / 3.0f) - inside) < 0) {
      std::swap(f.ring[1], f.ring[2]);
      std::swap(f.index[1], f.index[2]);
      normal = normal * -1.0f;
    }
    f.normal = normal;  // its length weighs it by area
    for (int k = 0; k < 3; ++k) sums[f.ring[k]][f.index[k]] += normal;
    faces.push_back(f);
  };
  for (size_t r = 0; r + 1 < rings.size(); ++r) {
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      addFace(r, i, r, j, r + 1, j);
      addFace(r, i, r + 1, j, r + 1, i);
    }
  }
  for (const Face& f : faces) {
    Triangle t{rings[f.ring[0]][f.index[0]], rings[f.ring[1]][f.index[1]],
               rings[f.ring[2]][f.index[2]]};
    const Point3F flat = unit(f.normal, along);
    t.na = unit(sums[f.ring[0]][f.index[0]], flat);
    t.nb = unit(sums[f.ring[1]][f.index[1]], flat);
    t.nc = unit(sums[f.ring[2]][f.index[2]], flat);
    out.push_back(t);
  }
  // Caps: a fan from the first point of an end ring that is not a point (the rings are convex),
  // its normal along the axis.
  for (int end = 0; end < 2; ++end) {
    const Ring& ring = end == 0 ? rings.front() : rings.back();
    const Point3F c = end == 0 ? centres.front() : centres.back();
    float extent = 0;
    for (const Point3F& p : ring) extent = std::max(extent, (p - c).len());
    if (extent < 1e-4f) continue;
    const Point3F outward = unit(c - (end == 0 ? centres[1] : centres[centres.size() - 2]),
                                 end == 0 ? along * -1.0f : along);
    for (size_t i = 1; i + 1 < n; ++i) {
      Triangle t{ring[0], ring[i], ring[i + 1]};
      if (cross(t.b - t.c, t.a - t.c).len() < 1e-12f) continue;  // a ring flat to a line
      if (dotProduct(cross(t.b - t.c, t.a - t.c), outward) < 0) std::swap(t.b, t.c);
      t.na = t.nb = t.nc = outward;
      out.push_back(t);
    }
  }
  return out;
}

float signedPower(float v, float exponent) {
  return std::copysign(std::pow(std::fabs(v), exponent), v);
}

std::vector<Ring> loftRings(const SourcePrimitive& p) {
  std::vector<Ring> rings;
  const float e = 2.0f / p.square;
  for (const auto& s : p.sections) {
    Ring ring;
    for (int i = 0; i < p.sides; ++i) {
      // Half a step round, so that a four-sided loft stands on a flat bottom.
      const float angle = float(2 * M_PI * (i + 0.5) / p.sides) - float(M_PI / 2);
      ring.push_back(Point3F(s[1] * signedPower(std::cos(angle), e), s[0],
                             s[3] + s[2] * signedPower(std::sin(angle), e)) +
                     p.at);
    }
    rings.push_back(ring);
  }
  return rings;
}

// Half the thickness of a symmetric aerofoil at a fraction of its chord, 1 at its thickest.
float thicknessAt(float x) {
  const float t = 5 * (0.2969f * std::sqrt(x) - 0.1260f * x - 0.3516f * x * x +
                       0.2843f * x * x * x - 0.1036f * x * x * x * x);
  return t / 0.5f;  // a 100 % section's half thickness is 0.5 at its thickest
}

std::vector<Ring> panelRings(const SourcePrimitive& p) {
  std::vector<Ring> rings;
  const Point3F span = Point3F(p.sections.back()[0], p.sections.back()[1], p.sections.back()[2]) -
                       Point3F(p.sections.front()[0], p.sections.front()[1], p.sections.front()[2]);
  // The thickness goes across the span and the chord: up on a wing, sideways on a fin.
  Point3F across = unit(cross(span, Point3F(0, 1, 0)), Point3F(0, 0, 1));
  if (std::fabs(across.z) > 0.5f ? across.z < 0 : across.x < 0) across = across * -1.0f;
  // A flat panel (a propeller blade) lies across y, its chord along `across`.
  const Point3F chordway = p.flat ? across * -1.0f : Point3F(0, 1, 0);
  if (p.flat) across = Point3F(0, 1, 0);
  const int steps = std::max(1, p.sides);
  for (const auto& s : p.sections) {
    const Point3F lead(s[0], s[1], s[2]);
    Ring upper, lower;
    for (int i = 0; i <= steps; ++i) {
      // Closer together at the nose, where the section curves most.
      const float x = p.cut * (1 - std::cos(float(M_PI / 2) * float(i) / float(steps)));
      const float half = 0.5f * s[4] * s[3] * std::max(thicknessAt(x), i == 0 ? 0.0f : 0.02f);
      const Point3F at = lead - chordway * (x * s[3]) + p.at;
      upper.push_back(at + across * half);
      if (i > 0) lower.push_back(at - across * half);
    }
    Ring ring = upper;
    for (auto it = lower.rbegin(); it != lower.rend(); ++it) ring.push_back(*it);
    rings.push_back(ring);
  }
  return rings;
}

}  // namespace

std::vector<Triangle> surfaceTriangles(const SourcePrimitive& p) {
  if (p.kind == PrimitiveKind::Loft) return band(loftRings(p), Point3F(0, 1, 0));
  const std::vector<Ring> rings = panelRings(p);
  const Point3F along = unit(centroid(rings.back()) - centroid(rings.front()), Point3F(1, 0, 0));
  return band(rings, along);
}

}  // namespace shapebuild
