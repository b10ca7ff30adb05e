// The shape's persistent data: version 8 written, versions 0 to 8 read (older records converted).

#include <vector>

#include "Core/code/AssertLog.h"
#include "shapes/files/ReadRefusal.h"
#include "shapes/files/RecordIO.h"
#include "shapes/files/ShapeOldRecords.h"
#include "shapes/files/ShapeValidate.h"
#include "shapes/materials/MaterialList.h"
#include "shapes/model/Shape.h"

namespace QZ {

namespace {

Persistent::TaggedClass<Shape> shapeClass{"QZ::Shape", makeTag("PERS")};

struct Counts {
  uint32_t nodes = 0, sequences = 0, subSequences = 0, keyframes = 0, transforms = 0, names = 0,
           objects = 0, details = 0, meshes = 0, transitions = 0, triggers = 0;
};

int32_t refuse(const char* why) { return refuseRead("shape", why); }

bool readCounts(StreamIO& s, uint32_t v, Counts* c) {
  return s.readU32(&c->nodes) && s.readU32(&c->sequences) && s.readU32(&c->subSequences) &&
         s.readU32(&c->keyframes) && s.readU32(&c->transforms) && s.readU32(&c->names) &&
         s.readU32(&c->objects) && s.readU32(&c->details) && s.readU32(&c->meshes) &&
         (v < 2 || s.readU32(&c->transitions)) && (v < 4 || s.readU32(&c->triggers));
}

// One array: straight into the shape in the current form, else converted from the old one.
// The current form is known by its size, except for keyframes: old form A has the same size.
template <typename T, typename Convert>
bool readArray(StreamIO& s, uint32_t count, uint32_t fileSize, Vector<T>& out, Convert convert,
               bool oldForm = false) {
  if (fileSize == sizeof(T) && !oldForm) return readRecords(s, count, out);
  std::vector<uint8_t> bytes;
  return readRecordBytes(s, count, fileSize, bytes) && convert(bytes, out);
}

}  // namespace

const Persistent::AbstractClass* Shape::getPersistentClass() const { return &shapeClass; }

int32_t Shape::read(StreamIO& s, uint32_t v, uint32_t) {
  using namespace oldShape;
  clear();
  if (v > kVersion) return refuse(AssertLog::format("version %u is newer than %u", v, kVersion));
  Counts c;
  if (!readCounts(s, v, &c)) return refuse("truncated header");
  if (!readF32(s, &radius) || !readPoint(s, &centre)) return refuse("truncated header");
  const bool boxStored = v >= 8;
  if (boxStored) {
    if (!readPoint(s, &boxMin) || !readPoint(s, &boxMax)) return refuse("truncated header");
  } else {
    boxMin = Point3F(centre.x - radius, centre.y - radius, centre.z - radius);
    boxMax = Point3F(centre.x + radius, centre.y + radius, centre.z + radius);
  }
  auto keep = [](const std::vector<uint8_t>&, auto&) { return false; };  // never an old form
  const bool arrays =
      readArray(s, c.nodes, nodeSize(v), nodes,
                [](const auto& b, auto& out) { return convertNodes(b, out); }) &&
      readArray(s, c.sequences, sequenceSize(v), sequences,
                [v](const auto& b, auto& out) { return convertSequences(b, v, out); }) &&
      readArray(s, c.subSequences, subSequenceSize(v), subSequences,
                [](const auto& b, auto& out) { return convertSubSequences(b, out); }) &&
      readArray(
          s, c.keyframes, keyframeSize(v), keyframes,
          [v](const auto& b, auto& out) { return convertKeyframes(b, v, out); }, v < 8) &&
      readArray(s, c.transforms, transformSize(v), transforms,
                [v](const auto& b, auto& out) { return convertTransforms(b, v, out); }) &&
      readArray(s, c.names, sizeof(Name), names, keep) &&
      readArray(s, c.objects, objectSize(v), objects,
                [](const auto& b, auto& out) { return convertObjects(b, out); }) &&
      readArray(s, c.details, sizeof(Detail), details, keep) &&
      readArray(s, c.transitions, transitionSize(v), transitions,
                [v](const auto& b, auto& out) { return convertTransitions(b, v, out); }) &&
      readArray(s, c.triggers, sizeof(FrameTrigger), frameTriggers, keep);
  if (!arrays) return refuse("truncated arrays");
  uint32_t word = 0;
  if (v >= 5) {
    if (!s.readU32(&word)) return refuse("truncated material slot count");
    materialSlotCount = int32_t(word);
  }
  if (v >= 6) {
    if (!s.readU32(&word)) return refuse("truncated always-drawn node");
    alwaysDrawnNode = int32_t(word);
  }
  // A shape with a missing mesh would draw or collide through a null slot, so any failed mesh
  // fails the shape, whatever the material list does after it.
  for (uint32_t i = 0; i < c.meshes; ++i) {
    int32_t error = 0;
    Persistent::Base* object = Persistent::Base::load(s, &error);
    Mesh* mesh = dynamic_cast<Mesh*>(object);
    if (mesh == nullptr) {
      delete object;
      return refuse(AssertLog::format("mesh %u could not be read", i));
    }
    if (!meshes.push_back(mesh)) {
      delete mesh;
      return refuse("out of memory");
    }
  }
  if (!s.readU32(&word)) return refuse("truncated material list flag");
  if (word != 0) {
    int32_t error = 0;
    Persistent::Base* object = Persistent::Base::load(s, &error);
    materialList = dynamic_cast<MaterialList*>(object);
    if (materialList == nullptr) {
      delete object;
      return refuse("the material list could not be read");
    }
  }
  if (const char* why = findShapeFault(*this)) return refuse(why);
  // Old files keep only the sphere: the box is the first frame's of the mesh on node 0.
  if (!boxStored) {
    for (std::ptrdiff_t i = 0; i < objects.count(); ++i) {
      const Object& object = *objects.at(i);
      if (object.node != 0) continue;
      (*meshes.at(object.mesh))->getBox(0, &boxMin, &boxMax);
      break;
    }
  }
  return Persistent::Ok;
}

int32_t Shape::write(StreamIO& s, uint32_t, uint32_t) {
  const uint32_t counts[] = {
      uint32_t(nodes.count()),       uint32_t(sequences.count()),    uint32_t(subSequences.count()),
      uint32_t(keyframes.count()),   uint32_t(transforms.count()),   uint32_t(names.count()),
      uint32_t(objects.count()),     uint32_t(details.count()),      uint32_t(meshes.count()),
      uint32_t(transitions.count()), uint32_t(frameTriggers.count())};
  bool ok = true;
  for (uint32_t count : counts) ok = ok && s.writeU32(count);
  ok = ok && writeF32(s, radius) && writePoint(s, centre) && writePoint(s, boxMin) &&
       writePoint(s, boxMax);
  ok = ok && writeRecords(s, nodes) && writeRecords(s, sequences) &&
       writeRecords(s, subSequences) && writeRecords(s, keyframes) && writeRecords(s, transforms) &&
       writeRecords(s, names) && writeRecords(s, objects) && writeRecords(s, details) &&
       writeRecords(s, transitions) && writeRecords(s, frameTriggers);
  ok = ok && s.writeU32(uint32_t(materialSlotCount)) && s.writeU32(uint32_t(alwaysDrawnNode));
  if (!ok) return Persistent::WriteError;
  for (std::ptrdiff_t i = 0; i < meshes.count(); ++i) {
    if (const int32_t error = (*meshes.at(i))->store(s)) return error;
  }
  if (!s.writeU32(materialList != nullptr ? 1 : 0)) return Persistent::WriteError;
  return materialList != nullptr ? materialList->store(s) : Persistent::Ok;
}

}  // namespace QZ
