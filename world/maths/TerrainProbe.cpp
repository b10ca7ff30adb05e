#include "world/maths/TerrainProbe.h"

#include "terrain/sim/SimTerrain.h"

namespace {

TerrainProbe probe;

}  // namespace

void setTerrainProbe(const TerrainProbe& given) { probe = given; }
void resetTerrainProbe() { probe = TerrainProbe{}; }

float groundHeightAt(const Point3F& metres) {
  return probe.height ? probe.height(metres) : simTerrainGetHeight(metres);
}

Point3F groundNormalAt(const Point3F& metres) {
  Point3F n{0.0f, 0.0f, 1.0f};
  if (probe.normal) {
    probe.normal(metres, n);
  } else {
    simTerrainGetNormal(metres, n);
  }
  n.normalize();
  if (n.x == 0.0f && n.y == 0.0f && n.z == 0.0f) n.set(0.0f, 0.0f, 1.0f);
  return n;
}

bool isWaterAt(const Point3F& metres) {
  const int32_t kind = probe.groundClass ? probe.groundClass(metres) : simTerrainGetType(metres);
  return kind == kGroundClassWater;
}
