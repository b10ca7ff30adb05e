#include "gfx/gl/FogBatch.h"

#include <cstring>

namespace ogl {

void FogBatch::addTriangleVertex(const float* position, float fog) {
  if (triangleCount_ >= kVertices) return;
  FogVertex& v = triangles_[triangleCount_++];
  std::memcpy(v.position, position, sizeof v.position);
  v.fog = fog;
}

void FogBatch::addPolygon(const FogVertex* vertices, int32_t count) {
  if (count <= 0 || !fitsPolygon(count)) return;
  std::memcpy(polygons_ + polygonVertexCount_, vertices, sizeof(FogVertex) * size_t(count));
  polygonVertexCount_ += count;
  ends_[polygonCount_++] = polygonVertexCount_;
}

}  // namespace ogl
