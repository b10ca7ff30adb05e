// Feeds any bytes to the shape reader, then walks what it read as the instances do: the tracks of
// every node and object at a few positions, the details, the names and each object's mesh frames.
#include "ShapeFuzzSupport.h"
#include "shapes/mesh/CelAnimMesh.h"
#include "shapes/model/Shape.h"

namespace {

void walkTracks(const QZ::Shape& shape, int32_t first, int32_t count) {
  for (int32_t t = first; t < first + count; ++t) {
    const QZ::Shape::SubSequence& track = *shape.subSequences.at(t);
    for (float p : {0.0f, 0.3f, 0.999f, 1.0f}) {
      int32_t k0 = 0, k1 = 0;
      float fraction = 0;
      bool visible = false;
      track.findKeyframePair(shape, p, &k0, &k1, &fraction, &visible);
      track.findKeyframe(shape, p);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Persistent::Base* object = shapefuzz::loadWrapped("QZ::Shape", data, size);
  auto* shape = dynamic_cast<QZ::Shape*>(object);
  if (shape == nullptr) {
    delete object;
    return 0;
  }
  for (std::ptrdiff_t i = 0; i < shape->nodes.count() && i < 64; ++i) {
    const QZ::Shape::Node& node = *shape->nodes.at(i);
    shape->getName(node.name);
    walkTracks(*shape, node.firstTrack, node.trackCount);
    for (std::ptrdiff_t q = 0; q < shape->sequences.count() && q < 8; ++q) {
      if (const auto* track = shape->findNodeSubSequence(node, int32_t(q))) {
        int32_t k0 = 0, k1 = 0;
        float fraction = 0;
        track->findKeyframePair(*shape, 0.5f, &k0, &k1, &fraction);
        TMat3F m;
        shape->interpolateKeyframes(*shape->keyframes.at(k0), *shape->keyframes.at(k1), fraction,
                                    &m);
      }
    }
  }
  for (std::ptrdiff_t i = 0; i < shape->objects.count() && i < 64; ++i) {
    const QZ::Shape::Object& o = *shape->objects.at(i);
    walkTracks(*shape, o.firstTrack, o.trackCount);
    const QZ::Shape::Mesh& mesh = **shape->meshes.at(o.mesh);
    Point3F lo, hi;
    for (int32_t f = 0; f < mesh.getFrameCount() && f < 4; ++f) mesh.getBox(f, &lo, &hi);
  }
  for (std::ptrdiff_t i = 0; i < shape->sequences.count() && i < 64; ++i) {
    const QZ::Shape::Sequence& s = *shape->sequences.at(i);
    shape->getName(s.name);
    walkTracks(*shape, s.firstMaterialTrack, s.materialTrackCount);
  }
  shape->selectDetail(12.0f);
  shape->findNode("root");
  delete shape;
  return 0;
}
