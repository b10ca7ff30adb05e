#include "world/maths/TheatreProjection.h"

#include "terrain/TheatreCorners.h"

Point3F latLongToWorld(uint32_t theatre, float latitude, float longitude) {
  double east = 0.0, north = 0.0;
  theatre::latLongToMetres(theatre, latitude, longitude, &east, &north);
  return {float(east), float(north), 0.0f};
}

float theatreOriginLatitude(uint32_t theatre) { return float(theatre::cornerOf(theatre).latitude); }

float theatreOriginLongitude(uint32_t theatre) {
  return float(theatre::cornerOf(theatre).longitude);
}
