#include "shapes/mesh/CelAnimMesh.h"

#include <unordered_set>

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
  // The vertices and edges of the faces so far; vertex indices are checked by findFault first.
  std::unordered_set<int32_t> vertices;
  std::unordered_set<uint64_t> edges;
  auto edge = [](int32_t u, int32_t v) {
    return u < v ? uint64_t(uint32_t(u)) << 32 | uint32_t(v)
                 : uint64_t(uint32_t(v)) << 32 | uint32_t(u);
  };
  for (std::ptrdiff_t i = 0; i < count; ++i) {
    const Face& f = *faces.at(i);
    uint8_t flags = 0;
    if (vertices.count(f.a)) flags |= kSharesA;
    if (vertices.count(f.b)) flags |= kSharesB;
    if (vertices.count(f.c)) flags |= kSharesC;
    if (edges.count(edge(f.a, f.b))) flags |= kSharesAB;
    if (edges.count(edge(f.b, f.c))) flags |= kSharesBC;
    if (edges.count(edge(f.c, f.a))) flags |= kSharesCA;
    *faceSharing.at(i) = flags;
    vertices.insert({f.a, f.b, f.c});
    edges.insert({edge(f.a, f.b), edge(f.b, f.c), edge(f.c, f.a)});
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
