#pragma once
// The checks a shape read from a file must pass before anything indexes through it.

namespace QZ {

class Shape;

// Null when every index and range of the shape points into its tables, else why not.
const char* findShapeFault(const Shape& shape);

}  // namespace QZ
