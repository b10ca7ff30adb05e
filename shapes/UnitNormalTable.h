#pragma once
// The program-wide table of 256 unit vectors that a normal byte indexes: packed mesh vertices and
// terrain grid samples store their normals as indices into it.

#include "Core/code/Point.h"

extern const Point3F kUnitNormalTable[256];

// The index of the row nearest to n by Euclidean distance (the first of equals). n need not be of
// unit length; a vector with no nearest row (not a number) gives 0.
int encodeUnitNormal(const Point3F& n);
