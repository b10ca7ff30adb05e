#pragma once
// World metres of a latitude and longitude: east and north of the theatre's
// south-west corner, the terrain's own origin (terrain/TheatreCorners.h).

#include <cstdint>

#include "Core/code/Point.h"

// x east, y north, z 0, in metres.
Point3F latLongToWorld(uint32_t theatre, float latitude, float longitude);
// The corner's latitude and longitude in degrees (the sky's place on the globe).
float theatreOriginLatitude(uint32_t theatre);
float theatreOriginLongitude(uint32_t theatre);
