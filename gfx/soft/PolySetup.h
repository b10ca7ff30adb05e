#pragma once
// Polygon set-up of the software rasteriser: every quantity that varies over
// a polygon becomes a plane f(x, y) = a x + b y + c over integer pixel
// coordinates (pixel (x, y) samples the point (x, y)). Set-ups reject
// back-facing (counter-clockwise on the screen) and degenerate polygons.

#include <cstdint>

namespace soft {

struct Plane {
  double a = 0.0;  // per pixel in x
  double b = 0.0;  // per row in y
  double c = 0.0;  // value at (0, 0)

  double at(double x, double y) const { return a * x + b * y + c; }
};

struct PolygonGradients {
  Plane depth;  // q = 1/w, larger is nearer
  Plane u;      // u * 65536 (times q in the perspective set-ups)
  Plane v;
  Plane shade;                // shade-table row in 16.16
  float maximumShade = 0.0f;  // (shade levels << 16) - 256
};

// One vertex of the polygon being built, copied from the caller's records.
struct ScreenVertex {
  float x = 0.0f, y = 0.0f, q = 0.0f;
  float u = 0.0f, v = 0.0f;
  float fog = 0.0f, red = 0.0f, green = 0.0f, blue = 0.0f;
  int32_t edgeKey = 0;  // names the edge from this vertex to the next; 0 unshared
};

// Fills the planes the set-up knows of; returns false when the polygon is
// dropped.
using SetupRoutine = bool (*)(const ScreenVertex* vertices, int32_t count, PolygonGradients& out);

// The set-up for FillState & 15 (triangle and polygon tables). A state with
// no set-up of its own gets one that accepts the polygon and computes nothing.
SetupRoutine triangleSetup(uint32_t state);
SetupRoutine polygonSetup(uint32_t state);

// The two plane methods, exposed for the span sorter and the tests.
bool trianglePlane(const ScreenVertex* v, const float* values, Plane& out);
bool polygonPlane(const ScreenVertex* v, int32_t count, const double* values, Plane& out);

// Luminance of a vertex colour and its fog, each clamped to 0..1 so that a
// shade row always lies inside the shade table.
double vertexLuminance(const ScreenVertex& v);
double vertexFog(const ScreenVertex& v);

}  // namespace soft
