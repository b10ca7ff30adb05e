#include "aircraft/entity/Ground.h"

#include "terrain/sim/SimTerrain.h"

namespace aircraft {
namespace {
GroundQueries queries;
}

void setGroundQueries(const GroundQueries& q) { queries = q; }
void resetGroundQueries() { queries = GroundQueries{}; }

float groundHeight(const Point3F& p) {
  return queries.height ? queries.height(p) : simTerrainGetHeight(p);
}
int32_t groundType(const Point3F& p) {
  return queries.type ? queries.type(p) : simTerrainGetType(p);
}
RectF groundBounds() { return queries.bounds ? queries.bounds() : simTerrainGetBounds(); }

}  // namespace aircraft
