#include "shapes/mesh/CelAnimMesh.h"

#include "Core/code/AssertLog.h"

namespace QZ {

Point3F CelAnimMesh::vertex(int32_t frame, int32_t i) const {
  const Frame& f = *frames.at(frame);
  const PackedVertex& p = *packedVertices.at(f.firstVertex + i);
  return Point3F(p.x * f.scale.x + f.origin.x, p.y * f.scale.y + f.origin.y,
                 p.z * f.scale.z + f.origin.z);
}

bool CelAnimMesh::getBox(int32_t frame, Point3F* minimum, Point3F* maximum) const {
  if (packedVertices.count() < 2 || frame < 0 || frame >= frames.count()) return false;
  *minimum = vertex(frame, 0);
  *maximum = vertex(frame, 1);
  return true;
}

bool CelAnimMesh::buildFaceSharing() {
  const std::ptrdiff_t count = faces.count();
  if (!faceSharing.setSize(count) && count > 0) return false;
  for (std::ptrdiff_t i = 0; i < count; ++i) {
    const Face& f = *faces.at(i);
    uint8_t flags = 0;
    for (std::ptrdiff_t j = 0; j < i; ++j) {
      const Face& g = *faces.at(j);
      const bool hasA = f.a == g.a || f.a == g.b || f.a == g.c;
      const bool hasB = f.b == g.a || f.b == g.b || f.b == g.c;
      const bool hasC = f.c == g.a || f.c == g.b || f.c == g.c;
      flags |= (hasA ? kSharesA : 0) | (hasB ? kSharesB : 0) | (hasC ? kSharesC : 0);
      flags |= (hasA && hasB ? kSharesAB : 0) | (hasB && hasC ? kSharesBC : 0) |
               (hasC && hasA ? kSharesCA : 0);
    }
    *faceSharing.at(i) = flags;
  }
  return true;
}

const char* CelAnimMesh::findFault() const {
  const std::ptrdiff_t vertices = packedVertices.count();
  if (verticesPerFrame < 0 || textureVerticesPerFrame < 0) return "negative per-frame counts";
  if (hasFloatVertices && floatVertices.count() != vertices) return "float vertices missing";
  // Every frame starts with its two box corners.
  if ((vertices > 0 || frames.count() > 0) && verticesPerFrame < 2) return "frames without a box";
  if (faces.count() > 0 && frames.count() == 0) return "faces without a frame";
  if (textureVerticesPerFrame > textureVertices.count()) return "texture frame missing";
  for (std::ptrdiff_t i = 0; i < frames.count(); ++i) {
    const Frame& f = *frames.at(i);
    if (f.firstVertex < 0 || int64_t(f.firstVertex) + verticesPerFrame > vertices)
      return AssertLog::format("frame %td is out of range", i);
  }
  auto vertexOk = [&](int32_t v) { return v >= 0 && v < verticesPerFrame; };
  auto textureOk = [&](int32_t t) {
    return textureVerticesPerFrame == 0 ? t == 0 : t >= 0 && t < textureVerticesPerFrame;
  };
  for (std::ptrdiff_t i = 0; i < faces.count(); ++i) {
    const Face& f = *faces.at(i);
    if (!vertexOk(f.a) || !vertexOk(f.b) || !vertexOk(f.c) || !textureOk(f.textureA) ||
        !textureOk(f.textureB) || !textureOk(f.textureC) || f.material < 0)
      return AssertLog::format("face %td is out of range", i);
  }
  return nullptr;
}

bool CelAnimMesh::prepareImport(const ShapeMesh& source) const {
  return dynamic_cast<const CelAnimMesh*>(&source) != nullptr;
}

int32_t CelAnimMesh::importFrame(const ShapeMesh& sourceMesh, int32_t sourceFrame) {
  const auto* source = dynamic_cast<const CelAnimMesh*>(&sourceMesh);
  if (source == nullptr || sourceFrame < 0 || sourceFrame >= source->frames.count() ||
      source->verticesPerFrame != verticesPerFrame)
    return -1;
  const Frame& from = *source->frames.at(sourceFrame);
  const Frame added{int32_t(packedVertices.count()), from.scale, from.origin};
  if (!frames.push_back(added)) return -1;
  for (int32_t i = 0; i < verticesPerFrame; ++i) {
    packedVertices.push_back(*source->packedVertices.at(from.firstVertex + i));
    // A mesh with float vertices keeps one for every packed vertex.
    if (hasFloatVertices) floatVertices.push_back(source->vertex(sourceFrame, i));
  }
  return int32_t(frames.count() - 1);
}

}  // namespace QZ
