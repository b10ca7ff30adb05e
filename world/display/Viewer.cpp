#include "world/display/Viewer.h"

namespace world {

namespace {
bool placed = false;
Point3F viewer{0.0f, 0.0f, 0.0f};
}  // namespace

void setViewerPosition(const Point3F& metres) {
  viewer = metres;
  placed = true;
}

void clearViewer() { placed = false; }
bool hasViewer() { return placed; }
Point3F viewerPosition() { return placed ? viewer : Point3F(0.0f, 0.0f, 0.0f); }

float viewerDistanceSq(const Point3F& metres) {
  if (!placed) return 0.0f;
  const Point3F d = metres - viewer;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

}  // namespace world
