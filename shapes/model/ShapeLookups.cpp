#include <cstring>

#include "shapes/model/Shape.h"

namespace QZ {

int32_t Shape::findName(const char* text) const {
  for (int32_t i = 0; i < int32_t(names.count()); ++i) {
    if (std::strncmp(names.at(i)->text, text, kNameSize) == 0) return i;
  }
  return -1;
}

int32_t Shape::findNode(const char* text) const {
  const int32_t name = findName(text);
  if (name < 0) return -1;
  for (int32_t i = 0; i < int32_t(nodes.count()); ++i) {
    if (nodes.at(i)->name == name) return i;
  }
  return -1;
}

int32_t Shape::findSequence(const char* text) const {
  const int32_t name = findName(text);
  if (name < 0) return -1;
  for (int32_t i = 0; i < int32_t(sequences.count()); ++i) {
    if (sequences.at(i)->name == name) return i;
  }
  return -1;
}

int32_t Shape::findDetailOfNode(const char* text) const {
  const int32_t node = findNode(text);
  if (node < 0) return -1;
  for (int32_t i = 0; i < int32_t(details.count()); ++i) {
    if (details.at(i)->rootNode == node) return i;
  }
  return -1;
}

int32_t Shape::selectDetail(float projectedSize) const {
  if (details.count() < 2) return 0;
  const float size = projectedSize < 0 ? -projectedSize : projectedSize;
  for (int32_t i = 0; i < int32_t(details.count()); ++i) {
    const float levelSize = details.at(i)->size;
    if (levelSize <= size) return levelSize * levelSize >= 1e-12f ? i : -1;
  }
  return -1;
}

const Shape::SubSequence* Shape::findTrack(int32_t first, int32_t count, int32_t sequence) const {
  if (count <= 0) return nullptr;
  // Tracks usually exist for every sequence, so the first probe is the sequence's own place.
  int32_t probe = sequence < count ? first + sequence : first + count / 2;
  int32_t lo = first, hi = first + count - 1;
  while (lo <= hi) {
    const SubSequence* track = subSequences.at(probe);
    if (track->sequence == sequence) return track;
    if (track->sequence < sequence) {
      lo = probe + 1;
    } else {
      hi = probe - 1;
    }
    probe = (lo + hi) >> 1;
  }
  return nullptr;
}

const Shape::SubSequence* Shape::findNodeSubSequence(const Node& node, int32_t sequence) const {
  return findTrack(node.firstTrack, node.trackCount, sequence);
}

const Shape::SubSequence* Shape::findObjectSubSequence(const Object& object,
                                                       int32_t sequence) const {
  return findTrack(object.firstTrack, object.trackCount, sequence);
}

}  // namespace QZ
