// Copying one sequence, with its tracks, keys, transforms, mesh frames and frame triggers, from
// a shape built on the same skeleton (nodes and objects matched by name).

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "Core/code/AssertLog.h"
#include "shapes/model/Shape.h"

namespace QZ {

namespace {

constexpr int32_t kMaxIndex16 = 32767;  // tracks and keys are counted in 16-bit fields

bool sameText(const Shape::Name& a, const Shape::Name& b) {
  return std::strncmp(a.text, b.text, Shape::kNameSize) == 0;
}

// For each item of the source, the first item of the target with the same name, or -1.
template <typename Item>
std::vector<int32_t> matchByName(const Shape& target, const Vector<Item>& targetItems,
                                 const Shape& source, const Vector<Item>& sourceItems,
                                 const char* missing) {
  std::vector<int32_t> map(size_t(sourceItems.count()), -1);
  for (std::ptrdiff_t i = 0; i < sourceItems.count(); ++i) {
    const int32_t name = sourceItems.at(i)->name;
    if (name < 0 || name >= source.names.count()) continue;
    for (std::ptrdiff_t j = 0; j < targetItems.count() && map[size_t(i)] < 0; ++j) {
      const int32_t other = targetItems.at(j)->name;
      if (other >= 0 && other < target.names.count() &&
          sameText(*source.names.at(name), *target.names.at(other)))
        map[size_t(i)] = int32_t(j);
    }
    if (map[size_t(i)] < 0)
      AssertLog::report(AssertLog::Warning, __FILE__, __LINE__,
                        AssertLog::format(missing, source.names.at(name)->text));
  }
  return map;
}

// Whether every key (and the transform of every node key) that the source's tracks of the
// sequence name lies in the source's tables, and how many keys they hold.
bool tracksInRange(const Shape& source, int32_t sequence, int32_t* keys) {
  *keys = 0;
  auto check = [&](const Shape::SubSequence* t, bool nodeTrack) {
    if (t == nullptr) return true;
    if (t->keyCount < 0 || t->firstKey < 0 || t->firstKey + t->keyCount > source.keyframes.count())
      return false;
    *keys += t->keyCount;
    for (int32_t k = t->firstKey; k < t->firstKey + t->keyCount && nodeTrack; ++k) {
      if (source.keyframes.at(k)->key >= source.transforms.count()) return false;
    }
    return true;
  };
  for (std::ptrdiff_t i = 0; i < source.nodes.count(); ++i) {
    if (!check(source.findNodeSubSequence(*source.nodes.at(i), sequence), true)) return false;
  }
  for (std::ptrdiff_t i = 0; i < source.objects.count(); ++i) {
    if (!check(source.findObjectSubSequence(*source.objects.at(i), sequence), false)) return false;
  }
  return true;
}

}  // namespace

void Shape::insertTrack(int32_t position, const SubSequence& track, int16_t* ownerCount) {
  subSequences.insertAt(position);
  *subSequences.at(position) = track;
  for (std::ptrdiff_t i = 0; i < nodes.count(); ++i) {
    Node& n = *nodes.at(i);
    if (n.trackCount != 0 && n.firstTrack >= position) ++n.firstTrack;
  }
  for (std::ptrdiff_t i = 0; i < objects.count(); ++i) {
    Object& o = *objects.at(i);
    if (o.trackCount != 0 && o.firstTrack >= position) ++o.firstTrack;
  }
  for (std::ptrdiff_t i = 0; i < sequences.count(); ++i) {
    Sequence& s = *sequences.at(i);
    if (s.materialTrackCount != 0 && s.firstMaterialTrack >= position) ++s.firstMaterialTrack;
  }
  ++*ownerCount;
}

void Shape::importNodeKey(const Shape& source, int32_t key) {
  const Keyframe& k = *source.keyframes.at(key);
  // The key keeps its visibility.
  keyframes.push_back({k.position, uint16_t(transforms.count()), k.flags});
  transforms.push_back(*source.transforms.at(k.key));
}

void Shape::importObjectKey(const Shape& source, int32_t key, int32_t mesh) {
  const Keyframe& k = *source.keyframes.at(key);
  uint16_t frame = 0;
  if ((k.flags & Keyframe::kSetsFrame) && mesh >= 0 && mesh < meshes.count() &&
      mesh < source.meshes.count()) {
    const int32_t imported = (*meshes.at(mesh))->importFrame(**source.meshes.at(mesh), k.key);
    frame = imported >= 0 ? uint16_t(imported) : 0;
  }
  // The key keeps its visibility and its texture frame.
  keyframes.push_back({k.position, frame, k.flags});
}

// Where an owner's new track goes: after its own tracks, or at the end of the table for an
// owner without tracks (its first-track field may point into another owner's range).
template <typename Owner>
static int32_t trackPlace(Owner& owner, const Shape& shape) {
  if (owner.trackCount > 0) return owner.firstTrack + owner.trackCount;
  owner.firstTrack = int16_t(shape.subSequences.count());
  return owner.firstTrack;
}

bool Shape::importSequence(const Shape& source, int32_t q) {
  if (q < 0 || q >= source.sequences.count()) return false;
  if (nodes.count() != source.nodes.count() || objects.count() != source.objects.count() ||
      details.count() != source.details.count() || meshes.count() != source.meshes.count())
    return false;
  for (std::ptrdiff_t i = 0; i < meshes.count(); ++i) {
    const Mesh* mine = *meshes.at(i);
    const Mesh* theirs = *source.meshes.at(i);
    if (mine == nullptr || theirs == nullptr || !mine->prepareImport(*theirs)) return false;
  }
  int32_t keys = 0;
  if (!tracksInRange(source, q, &keys)) return false;
  const int32_t tracks = int32_t(source.nodes.count() + source.objects.count());
  if (subSequences.count() + tracks > kMaxIndex16 || keyframes.count() + keys > kMaxIndex16 ||
      transforms.count() + keys > 65535 || sequences.count() >= kMaxIndex16)
    return false;

  const std::vector<int32_t> nodeMap =
      matchByName(*this, nodes, source, source.nodes,
                  "The following Node from input shape does not occur in target shape: %s");
  const std::vector<int32_t> objectMap =
      matchByName(*this, objects, source, source.objects,
                  "This Object: %s (from import shape) is not present in target shape.");

  const Sequence& from = *source.sequences.at(q);
  Name name{};
  if (from.name >= 0 && from.name < source.names.count()) name = *source.names.at(from.name);
  names.push_back(name);
  Sequence added = from;
  added.name = int32_t(names.count() - 1);
  added.firstTrigger = int32_t(frameTriggers.count()) + from.firstTrigger;
  added.materialTrackCount = 0;
  added.firstMaterialTrack = 0;
  const int16_t s = int16_t(sequences.count());
  sequences.push_back(added);

  radius = std::max(radius, source.radius);
  boxMin = Point3F(std::min(boxMin.x, source.boxMin.x), std::min(boxMin.y, source.boxMin.y),
                   std::min(boxMin.z, source.boxMin.z));
  boxMax = Point3F(std::max(boxMax.x, source.boxMax.x), std::max(boxMax.y, source.boxMax.y),
                   std::max(boxMax.z, source.boxMax.z));

  // A source track shared by several nodes: the later nodes get records of their own on the
  // keys the first one imported.
  std::map<const SubSequence*, int16_t> importedKeys;
  for (std::ptrdiff_t i = 0; i < source.nodes.count(); ++i) {
    const int32_t t = nodeMap[size_t(i)];
    const SubSequence* track = source.findNodeSubSequence(*source.nodes.at(i), q);
    if (t < 0 || track == nullptr) continue;
    Node& node = *nodes.at(t);
    auto met = importedKeys.find(track);
    const int16_t firstKey = met != importedKeys.end() ? met->second : int16_t(keyframes.count());
    insertTrack(trackPlace(node, *this), {s, track->keyCount, firstKey}, &node.trackCount);
    if (met != importedKeys.end()) continue;
    importedKeys[track] = firstKey;
    for (int32_t k = track->firstKey; k < track->firstKey + track->keyCount; ++k)
      importNodeKey(source, k);
  }
  for (std::ptrdiff_t i = 0; i < source.objects.count(); ++i) {
    const int32_t o = objectMap[size_t(i)];
    const Object& sourceObject = *source.objects.at(i);
    const SubSequence* track = source.findObjectSubSequence(sourceObject, q);
    if (o < 0 || track == nullptr) continue;
    Object& object = *objects.at(o);
    insertTrack(trackPlace(object, *this), {s, track->keyCount, int16_t(keyframes.count())},
                &object.trackCount);
    for (int32_t k = track->firstKey; k < track->firstKey + track->keyCount; ++k)
      importObjectKey(source, k, sourceObject.mesh);
  }
  for (std::ptrdiff_t i = 0; i < source.frameTriggers.count(); ++i)
    frameTriggers.push_back(*source.frameTriggers.at(i));
  return true;
}

}  // namespace QZ
