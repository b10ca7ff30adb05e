#include "shapes/files/ShapeValidate.h"

#include <cmath>
#include <cstring>

#include "Core/code/AssertLog.h"
#include "shapes/materials/MaterialList.h"
#include "shapes/model/Shape.h"

namespace QZ {

namespace {

bool inTable(int64_t index, std::ptrdiff_t count) { return index >= 0 && index < count; }

// A range [first, first + count) inside a table; an empty range may point anywhere.
bool rangeInTable(int64_t first, int64_t count, std::ptrdiff_t size) {
  if (count < 0) return false;
  return count == 0 || (first >= 0 && first + count <= size);
}

const char* fault(const char* what, std::ptrdiff_t index) {
  return AssertLog::format("%s %td is out of range", what, index);
}

// The tracks of an owner are sorted by sequence and hold keys of that sequence's track kind.
const char* checkTracks(const Shape& shape, int32_t first, int32_t count, const char* owner,
                        std::ptrdiff_t index) {
  if (!rangeInTable(first, count, shape.subSequences.count()))
    return AssertLog::format("the tracks of %s %td are out of range", owner, index);
  for (int32_t t = first; t < first + count; ++t) {
    if (t > first && shape.subSequences.at(t)->sequence <= shape.subSequences.at(t - 1)->sequence)
      return AssertLog::format("the tracks of %s %td are not in sequence order", owner, index);
  }
  return nullptr;
}

const char* checkNodes(const Shape& shape) {
  const std::ptrdiff_t count = shape.nodes.count();
  for (std::ptrdiff_t i = 0; i < count; ++i) {
    const Shape::Node& node = *shape.nodes.at(i);
    if (!inTable(node.name, shape.names.count())) return fault("name of node", i);
    if (node.parent != -1 && !inTable(node.parent, count)) return fault("parent of node", i);
    if (!inTable(node.defaultTransform, shape.transforms.count()))
      return fault("default transform of node", i);
    if (const char* why = checkTracks(shape, node.firstTrack, node.trackCount, "node", i))
      return why;
    // Walking up from the node must reach a root within as many steps as there are nodes.
    int32_t at = node.parent;
    for (std::ptrdiff_t steps = 0; at != -1; ++steps) {
      if (at == i || steps > count) return AssertLog::format("node %td is its own ancestor", i);
      at = shape.nodes.at(at)->parent;
    }
    for (int32_t t = node.firstTrack; t < node.firstTrack + node.trackCount; ++t) {
      const Shape::SubSequence& track = *shape.subSequences.at(t);
      for (int32_t k = track.firstKey; k < track.firstKey + track.keyCount; ++k) {
        if (!inTable(shape.keyframes.at(k)->key, shape.transforms.count()))
          return fault("transform of key", k);
      }
    }
  }
  return nullptr;
}

const char* checkObjects(const Shape& shape) {
  for (std::ptrdiff_t i = 0; i < shape.objects.count(); ++i) {
    const Shape::Object& object = *shape.objects.at(i);
    if (!inTable(object.name, shape.names.count())) return fault("name of object", i);
    if (!inTable(object.node, shape.nodes.count())) return fault("node of object", i);
    if (!inTable(object.mesh, shape.meshes.count())) return fault("mesh of object", i);
    if (const char* why = checkTracks(shape, object.firstTrack, object.trackCount, "object", i))
      return why;
    const int32_t frames = (*shape.meshes.at(object.mesh))->getFrameCount();
    for (int32_t t = object.firstTrack; t < object.firstTrack + object.trackCount; ++t) {
      const Shape::SubSequence& track = *shape.subSequences.at(t);
      for (int32_t k = track.firstKey; k < track.firstKey + track.keyCount; ++k) {
        const Shape::Keyframe& key = *shape.keyframes.at(k);
        if ((key.flags & Shape::Keyframe::kSetsFrame) && !inTable(key.key, frames))
          return fault("mesh frame of key", k);
      }
    }
  }
  return nullptr;
}

const char* checkSequences(const Shape& shape) {
  for (std::ptrdiff_t i = 0; i < shape.sequences.count(); ++i) {
    const Shape::Sequence& s = *shape.sequences.at(i);
    if (!inTable(s.name, shape.names.count())) return fault("name of sequence", i);
    // Playback divides elapsed time by the duration.
    if (!std::isfinite(s.duration) || s.duration <= 0)
      return AssertLog::format("sequence %td has no positive duration", i);
    if (!rangeInTable(s.firstTrigger, s.triggerCount, shape.frameTriggers.count()))
      return fault("triggers of sequence", i);
    if (!rangeInTable(s.firstMaterialTrack, s.materialTrackCount, shape.subSequences.count()))
      return fault("material tracks of sequence", i);
    for (int32_t t = s.firstMaterialTrack; t < s.firstMaterialTrack + s.materialTrackCount; ++t) {
      const Shape::SubSequence& track = *shape.subSequences.at(t);
      for (int32_t k = track.firstKey; k < track.firstKey + track.keyCount; ++k) {
        const Shape::Keyframe& key = *shape.keyframes.at(k);
        if (!inTable(key.flags & Shape::Keyframe::kValueMask, shape.materialSlotCount))
          return fault("remap slot of key", k);
      }
    }
  }
  return nullptr;
}

const char* checkTables(const Shape& shape) {
  for (std::ptrdiff_t i = 0; i < shape.names.count(); ++i) {
    if (std::memchr(shape.names.at(i)->text, 0, Shape::kNameSize) == nullptr)
      return AssertLog::format("name %td has no end", i);
  }
  for (std::ptrdiff_t i = 0; i < shape.subSequences.count(); ++i) {
    const Shape::SubSequence& track = *shape.subSequences.at(i);
    if (!inTable(track.sequence, shape.sequences.count())) return fault("sequence of track", i);
    // A track without keys has no key in force at any position.
    if (track.keyCount < 1 ||
        !rangeInTable(track.firstKey, track.keyCount, shape.keyframes.count()))
      return fault("keys of track", i);
  }
  for (std::ptrdiff_t i = 0; i < shape.details.count(); ++i) {
    if (!inTable(shape.details.at(i)->rootNode, shape.nodes.count()))
      return fault("root node of detail", i);
  }
  for (std::ptrdiff_t i = 0; i < shape.transitions.count(); ++i) {
    const Shape::Transition& t = *shape.transitions.at(i);
    if (!inTable(t.startSequence, shape.sequences.count()) ||
        !inTable(t.endSequence, shape.sequences.count()))
      return fault("sequence of transition", i);
  }
  if (shape.alwaysDrawnNode != -1 && !inTable(shape.alwaysDrawnNode, shape.nodes.count()))
    return "the always-drawn node is out of range";
  if (shape.materialSlotCount < 0 || shape.materialSlotCount > 4096)  // a remap slot is 12 bits
    return "the material slot count is out of range";
  return nullptr;
}

}  // namespace

const char* findShapeFault(const Shape& shape) {
  if (const char* why = checkTables(shape)) return why;
  if (const char* why = checkNodes(shape)) return why;
  if (const char* why = checkObjects(shape)) return why;
  return checkSequences(shape);
}

}  // namespace QZ
