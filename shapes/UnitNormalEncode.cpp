#include "shapes/UnitNormalTable.h"

int encodeUnitNormal(const Point3F& n) {
  double best = 999999.0 * 999999.0;  // squared distances throughout
  int bestIndex = 0;
  for (int i = 0; i < 256; ++i) {
    const Point3F& row = kUnitNormalTable[i];
    const double dx = double(n.x) - row.x;
    const double dy = double(n.y) - row.y;
    const double dz = double(n.z) - row.z;
    const double d = dx * dx + dy * dy + dz * dz;
    if (d < best) {
      best = d;
      bestIndex = i;
    }
  }
  return bestIndex;
}
