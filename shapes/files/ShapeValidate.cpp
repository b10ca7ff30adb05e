#include "shapes/files/ShapeValidate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Core/code/AssertLog.h"
#include "shapes/model/Shape.h"

// Every check runs in time linear in the tables (a range maximum in n log n), however the file's
// ranges overlap: a hostile file of a few megabytes must not take minutes to refuse.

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

// Counts of marked elements before each index: a range's count in constant time.
class PrefixCount {
 public:
  template <typename Marked>
  PrefixCount(std::ptrdiff_t n, Marked marked) : sums_(size_t(n) + 1, 0) {
    for (std::ptrdiff_t i = 0; i < n; ++i)
      sums_[size_t(i) + 1] = sums_[size_t(i)] + (marked(i) ? 1 : 0);
  }
  bool noneIn(int64_t first, int64_t count) const {
    return count <= 0 || sums_[size_t(first + count)] == sums_[size_t(first)];
  }

 private:
  std::vector<uint32_t> sums_;
};

// The largest value of a range in constant time (a sparse table).
class RangeMax {
 public:
  template <typename Value>
  RangeMax(std::ptrdiff_t n, Value value) {
    levels_.emplace_back(size_t(n));
    for (std::ptrdiff_t i = 0; i < n; ++i) levels_[0][size_t(i)] = value(i);
    for (size_t span = 2; span <= size_t(n); span *= 2) {
      const std::vector<uint32_t>& below = levels_.back();
      std::vector<uint32_t> level(size_t(n) - span + 1);
      for (size_t i = 0; i < level.size(); ++i) level[i] = std::max(below[i], below[i + span / 2]);
      levels_.push_back(std::move(level));
    }
  }
  uint32_t maxIn(int64_t first, int64_t count) const {
    if (count <= 0) return 0;
    size_t level = 0;
    while ((size_t(2) << level) <= size_t(count)) ++level;
    const size_t span = size_t(1) << level;
    return std::max(levels_[level][size_t(first)], levels_[level][size_t(first + count) - span]);
  }

 private:
  std::vector<std::vector<uint32_t>> levels_;
};

// What the keys of each track hold, from per-key tables, so that an owner's whole range of
// tracks is checked in constant time.
struct Tables {
  explicit Tables(const Shape& s)
      : s_(s),
        unsorted(tracks(),
                 [&](std::ptrdiff_t t) {
                   return t > 0 &&
                          s.subSequences.at(t)->sequence <= s.subSequences.at(t - 1)->sequence;
                 }),
        badTransformKey(keys(),
                        [&](std::ptrdiff_t k) {
                          return !inTable(s.keyframes.at(k)->key, s.transforms.count());
                        }),
        badSlotKey(keys(),
                   [&](std::ptrdiff_t k) {
                     return !inTable(s.keyframes.at(k)->flags & Shape::Keyframe::kValueMask,
                                     s.materialSlotCount);
                   }),
        // One more than the largest frame a key sets (0 for a key that sets none).
        frameKey(keys(),
                 [&](std::ptrdiff_t k) {
                   const Shape::Keyframe& key = *s.keyframes.at(k);
                   return (key.flags & Shape::Keyframe::kSetsFrame) ? uint32_t(key.key) + 1 : 0u;
                 }),
        trackBadTransform(tracks(),
                          [&](std::ptrdiff_t t) {
                            return !badTransformKey.noneIn(track(t).firstKey, track(t).keyCount);
                          }),
        trackBadSlot(tracks(),
                     [&](std::ptrdiff_t t) {
                       return !badSlotKey.noneIn(track(t).firstKey, track(t).keyCount);
                     }),
        trackFrame(tracks(), [&](std::ptrdiff_t t) {
          return frameKey.maxIn(track(t).firstKey, track(t).keyCount);
        }) {}

  const Shape& s_;
  std::ptrdiff_t tracks() const { return s_.subSequences.count(); }
  std::ptrdiff_t keys() const { return s_.keyframes.count(); }
  const Shape::SubSequence& track(std::ptrdiff_t t) const { return *s_.subSequences.at(t); }

  PrefixCount unsorted, badTransformKey, badSlotKey;
  RangeMax frameKey;
  PrefixCount trackBadTransform, trackBadSlot;
  RangeMax trackFrame;
};

const char* checkNodes(const Shape& s, const Tables& tables) {
  const std::ptrdiff_t count = s.nodes.count();
  for (std::ptrdiff_t i = 0; i < count; ++i) {
    const Shape::Node& node = *s.nodes.at(i);
    if (!inTable(node.name, s.names.count())) return fault("name of node", i);
    if (node.parent != -1 && !inTable(node.parent, count)) return fault("parent of node", i);
    if (!inTable(node.defaultTransform, s.transforms.count()))
      return fault("default transform of node", i);
    if (!rangeInTable(node.firstTrack, node.trackCount, s.subSequences.count()))
      return AssertLog::format("the tracks of node %td are out of range", i);
    if (!tables.unsorted.noneIn(node.firstTrack + 1, node.trackCount - 1))
      return AssertLog::format("the tracks of node %td are not in sequence order", i);
    if (!tables.trackBadTransform.noneIn(node.firstTrack, node.trackCount))
      return AssertLog::format("a key of node %td names no transform", i);
  }
  // Walking up from every node reaches a root: each node is walked once (0 new, 1 on the
  // current path, 2 known to reach a root).
  std::vector<uint8_t> state(size_t(count), 0);
  std::vector<int32_t> path;
  for (std::ptrdiff_t i = 0; i < count; ++i) {
    int32_t at = int32_t(i);
    while (at != -1 && state[size_t(at)] == 0) {
      state[size_t(at)] = 1;
      path.push_back(at);
      at = s.nodes.at(at)->parent;
    }
    if (at != -1 && state[size_t(at)] == 1)
      return AssertLog::format("node %d is its own ancestor", at);
    for (int32_t n : path) state[size_t(n)] = 2;
    path.clear();
  }
  return nullptr;
}

const char* checkObjects(const Shape& s, const Tables& tables) {
  for (std::ptrdiff_t i = 0; i < s.objects.count(); ++i) {
    const Shape::Object& object = *s.objects.at(i);
    if (!inTable(object.name, s.names.count())) return fault("name of object", i);
    if (!inTable(object.node, s.nodes.count())) return fault("node of object", i);
    if (!inTable(object.mesh, s.meshes.count())) return fault("mesh of object", i);
    if (!rangeInTable(object.firstTrack, object.trackCount, s.subSequences.count()))
      return AssertLog::format("the tracks of object %td are out of range", i);
    if (!tables.unsorted.noneIn(object.firstTrack + 1, object.trackCount - 1))
      return AssertLog::format("the tracks of object %td are not in sequence order", i);
    const uint32_t frames = uint32_t((*s.meshes.at(object.mesh))->getFrameCount());
    if (tables.trackFrame.maxIn(object.firstTrack, object.trackCount) > frames)
      return AssertLog::format("a key of object %td names no mesh frame", i);
  }
  return nullptr;
}

const char* checkSequences(const Shape& s, const Tables& tables) {
  for (std::ptrdiff_t i = 0; i < s.sequences.count(); ++i) {
    const Shape::Sequence& q = *s.sequences.at(i);
    if (!inTable(q.name, s.names.count())) return fault("name of sequence", i);
    // Playback divides elapsed time by the duration.
    if (!std::isfinite(q.duration) || q.duration <= 0)
      return AssertLog::format("sequence %td has no positive duration", i);
    if (!rangeInTable(q.firstTrigger, q.triggerCount, s.frameTriggers.count()))
      return fault("triggers of sequence", i);
    if (!rangeInTable(q.firstMaterialTrack, q.materialTrackCount, s.subSequences.count()))
      return fault("material tracks of sequence", i);
    if (!tables.trackBadSlot.noneIn(q.firstMaterialTrack, q.materialTrackCount))
      return AssertLog::format("a key of sequence %td names no remap slot", i);
  }
  return nullptr;
}

const char* checkTables(const Shape& shape) {
  for (std::ptrdiff_t i = 0; i < shape.names.count(); ++i) {
    if (std::memchr(shape.names.at(i)->text, 0, Shape::kNameSize) == nullptr)
      return AssertLog::format("name %td has no end", i);
  }
  // The keys of a track stand in ascending order of position, which the key searches rely on.
  const auto position = [&](std::ptrdiff_t k) { return shape.keyframes.at(k)->position; };
  const PrefixCount notFinite(shape.keyframes.count(),
                              [&](std::ptrdiff_t k) { return !std::isfinite(position(k)); });
  const PrefixCount descending(shape.keyframes.count(), [&](std::ptrdiff_t k) {
    return k > 0 && position(k) < position(k - 1);
  });
  for (std::ptrdiff_t i = 0; i < shape.subSequences.count(); ++i) {
    const Shape::SubSequence& track = *shape.subSequences.at(i);
    if (!inTable(track.sequence, shape.sequences.count())) return fault("sequence of track", i);
    // A track without keys has no key in force at any position.
    if (track.keyCount < 1 ||
        !rangeInTable(track.firstKey, track.keyCount, shape.keyframes.count()))
      return fault("keys of track", i);
    if (!notFinite.noneIn(track.firstKey, track.keyCount) ||
        !descending.noneIn(track.firstKey + 1, track.keyCount - 1))
      return AssertLog::format("the keys of track %td are not in order of position", i);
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
  const Tables tables(shape);
  if (const char* why = checkNodes(shape, tables)) return why;
  if (const char* why = checkObjects(shape, tables)) return why;
  return checkSequences(shape, tables);
}

}  // namespace QZ
