#include "tools/shapebuild/ShapeDump.h"

#include "shapes/mesh/CelAnimMesh.h"

namespace shapebuild {

namespace {

void dumpMesh(const QZ::Shape::Mesh& base, int index, std::FILE* out) {
  const auto* mesh = dynamic_cast<const QZ::CelAnimMesh*>(&base);
  if (mesh == nullptr) {
    std::fprintf(out, "mesh %d: not a frame-animated mesh\n", index);
    return;
  }
  std::fprintf(out, "mesh %d: %d frames of %d vertices, %td faces, %d texture vertices a frame\n",
               index, mesh->getFrameCount(), mesh->verticesPerFrame, mesh->faces.count(),
               mesh->textureVerticesPerFrame);
  for (int32_t f = 0; f < mesh->getFrameCount(); ++f) {
    Point3F lo, hi;
    if (!mesh->getBox(f, &lo, &hi)) continue;
    std::fprintf(out, "  frame %d: box (%g %g %g) to (%g %g %g)\n", f, lo.x, lo.y, lo.z, hi.x, hi.y,
                 hi.z);
  }
}

void dumpKeys(const QZ::Shape& s, int32_t first, int32_t count, std::FILE* out) {
  for (int32_t t = first; t < first + count; ++t) {
    const QZ::Shape::SubSequence& track = *s.subSequences.at(t);
    std::fprintf(out, "  track of sequence %s:", s.getName(s.sequences.at(track.sequence)->name));
    for (int32_t k = track.firstKey; k < track.firstKey + track.keyCount; ++k) {
      const QZ::Shape::Keyframe& key = *s.keyframes.at(k);
      std::fprintf(out, " %g=%u/%04x", key.position, key.key, key.flags);
    }
    std::fputc('\n', out);
  }
}

}  // namespace

void dumpShape(const QZ::Shape& s, std::FILE* out) {
  std::fprintf(out, "shape: radius %g, centre (%g %g %g), box (%g %g %g) to (%g %g %g)\n", s.radius,
               s.centre.x, s.centre.y, s.centre.z, s.boxMin.x, s.boxMin.y, s.boxMin.z, s.boxMax.x,
               s.boxMax.y, s.boxMax.z);
  for (std::ptrdiff_t i = 0; i < s.nodes.count(); ++i) {
    const QZ::Shape::Node& n = *s.nodes.at(i);
    const QZ::Shape::Transform& t = *s.transforms.at(n.defaultTransform);
    std::fprintf(out, "node %td \"%s\" parent %d at (%g %g %g) rotation (%d %d %d %d)\n", i,
                 s.getName(n.name), n.parent, t.translation.x, t.translation.y, t.translation.z,
                 t.x, t.y, t.z, t.w);
    dumpKeys(s, n.firstTrack, n.trackCount, out);
  }
  for (std::ptrdiff_t i = 0; i < s.objects.count(); ++i) {
    const QZ::Shape::Object& o = *s.objects.at(i);
    std::fprintf(out, "object %td \"%s\" on node %d, mesh %d%s\n", i, s.getName(o.name), o.node,
                 o.mesh, (o.flags & QZ::Shape::Object::kStartsHidden) ? ", hidden" : "");
    dumpKeys(s, o.firstTrack, o.trackCount, out);
  }
  for (std::ptrdiff_t i = 0; i < s.sequences.count(); ++i) {
    const QZ::Shape::Sequence& q = *s.sequences.at(i);
    std::fprintf(out, "sequence %td \"%s\" %s %g s, priority %d, %d triggers\n", i,
                 s.getName(q.name), q.cyclic ? "cyclic" : "once", q.duration, q.priority,
                 q.triggerCount);
  }
  for (std::ptrdiff_t i = 0; i < s.frameTriggers.count(); ++i) {
    std::fprintf(out, "trigger %td at %g value %u\n", i, s.frameTriggers.at(i)->position,
                 s.frameTriggers.at(i)->value);
  }
  for (std::ptrdiff_t i = 0; i < s.transitions.count(); ++i) {
    const QZ::Shape::Transition& t = *s.transitions.at(i);
    std::fprintf(out, "transition %td from %d at %g to %d at %g in %g s\n", i, t.startSequence,
                 t.startPosition, t.endSequence, t.endPosition, t.duration);
  }
  for (std::ptrdiff_t i = 0; i < s.details.count(); ++i) {
    std::fprintf(out, "detail %td: node %d from size %g\n", i, s.details.at(i)->rootNode,
                 s.details.at(i)->size);
  }
  if (s.alwaysDrawnNode >= 0) std::fprintf(out, "always drawn: node %d\n", s.alwaysDrawnNode);
  for (std::ptrdiff_t i = 0; i < s.meshes.count(); ++i) dumpMesh(**s.meshes.at(i), int(i), out);
  if (s.materialList != nullptr) dumpMaterialList(*s.materialList, out);
}

void dumpMaterialList(const QZ::MaterialList& list, std::FILE* out) {
  std::fprintf(out, "materials: %d details of %d\n", list.getDetailCount(),
               list.getMaterialCount());
  for (int32_t i = 0; i < list.getRecordCount(); ++i) {
    const QZ::MaterialList::Material& m = list[i];
    std::fprintf(out, "material %d: flags %04x palette %u rgb %06x texture \"%s\"\n", i, m.flags,
                 m.paletteIndex, m.rgb, m.textureName);
  }
}

}  // namespace shapebuild
