#pragma once
// QZ::Shape: the shared, read-only description of one 3-D model: a node hierarchy with default
// transforms, the objects (meshes) hung on the nodes, detail levels, animation sequences with their
// keyframed tracks, transitions, frame triggers and the material list. Instances (elsewhere) hold
// all per-instance state; a shape is loaded once per file and never changed afterwards.
//
// The records below have exactly the layout of their file records (little-endian, no padding), so
// whole arrays are read and written as one block each.

#include <bit>
#include <cstddef>
#include <cstdint>

#include "Core/code/Matrix.h"
#include "Core/code/Persistent.h"
#include "Core/code/Point.h"
#include "Core/code/Quaternion.h"
#include "Core/code/Vector.h"
#include "shapes/model/ShapeMesh.h"

namespace QZ {

class MaterialList;

class Shape : public Persistent::VersionedBase {
 public:
  static constexpr uint32_t kVersion = 8;
  static constexpr int kNameSize = 24;  // 23 characters and the NUL

  struct Node {
    int16_t name;    // index into names
    int16_t parent;  // -1 for a root
    int16_t trackCount;
    int16_t firstTrack;  // contiguous tracks in ascending sequence order
    int16_t defaultTransform;
  };

  struct Sequence {
    int32_t name;
    int32_t cyclic;  // nonzero: positions wrap; zero: they clamp to 0..1
    float duration;  // seconds of one pass
    int32_t priority;
    int32_t firstTrigger;
    int32_t triggerCount;
    int32_t materialTrackCount;  // the sequence's own tracks, which animate the remap table
    int32_t firstMaterialTrack;

    // Brings a position into 0..1: cyclic sequences wrap and count the whole passes, others clamp.
    void wrapPosition(float* position, int32_t* passes) const;
  };

  struct Keyframe {
    // Bits of `flags`.
    static constexpr uint16_t kValueMask = 0x0FFF;    // remap slot, or texture frame with 0x2000
    static constexpr uint16_t kSetsFrame = 0x1000;    // object track: mesh frame = key
    static constexpr uint16_t kSetsTexture = 0x2000;  // object track: texture frame = bits 0-11
    static constexpr uint16_t kSetsVisible = 0x4000;  // object track: visibility from 0x8000
    static constexpr uint16_t kVisible = 0x8000;

    float position;  // 0..1 of the sequence
    uint16_t key;    // transform index, mesh frame or material index, by track kind
    uint16_t flags;
  };

  struct SubSequence {  // a track
    int16_t sequence;
    int16_t keyCount;
    int16_t firstKey;  // contiguous keys in ascending position

    const Keyframe* findKeyframe(const Shape& shape, float position) const;
    // The keys around a position (indices into the shape's keyframes) and the blend fraction
    // between them; `visible` (optional) gets the visible bit of the first.
    void findKeyframePair(const Shape& shape, float position, int32_t* first, int32_t* second,
                          float* fraction, bool* visible = nullptr) const;
  };

  struct Transform {
    static constexpr float kRotationScale = 32767.0f;  // quaternion components stored x 32767

    int16_t x, y, z, w;
    Point3F translation;

    QuatF getRotation() const;
    void setRotation(const QuatF& q);  // truncated toward zero
    TMat3F getMatrix() const;          // the rotation and translation as one matrix
    // One component in the stored form, truncated toward zero: a component outside -1 to 1
    // (from a damaged file) saturates, one that is not a number becomes 0.
    static int16_t encodeComponent(float component);
  };

  struct Name {
    char text[kNameSize];
  };

  struct Object {
    static constexpr uint16_t kStartsHidden = 0x0001;
    // Bits 8 to 15: the detail levels (bit 8 level 0) that draw and test the object, so that the
    // levels of one aircraft share its named part nodes; none set: every level.
    static constexpr int kDetailShift = 8;
    static constexpr uint16_t kDetailMask = 0xFF00;

    bool inDetail(int32_t detail) const {
      const uint16_t levels = flags & kDetailMask;
      return levels == 0 || (detail >= 0 && detail < 8 && (levels >> (kDetailShift + detail)) & 1);
    }

    int16_t name;
    uint16_t flags;
    int32_t mesh;  // index into meshes
    int16_t node;
    int16_t reserved;  // written as 0
    Point3F offset;    // added to the node's transform when the mesh is drawn
    int16_t trackCount;
    int16_t firstTrack;
  };

  struct Detail {
    int32_t rootNode;
    float size;  // the smallest projected size that uses the level; 0 draws nothing
  };

  struct Transition {
    int32_t startSequence;
    int32_t endSequence;
    float startPosition;
    float endPosition;
    float duration;
    int16_t x, y, z, w;  // rotation in the transform encoding
    Point3F translation;
  };

  struct FrameTrigger {
    float position;  // >= 0 fires going forward, negative going backward
    uint32_t value;

    FrameTrigger() = default;
    // A backward trigger at position 0 is stored as -0.001.
    FrameTrigger(float position, uint32_t value, bool forward);
  };

  using Mesh = ShapeMesh;

  Shape();
  ~Shape() override;
  Shape(const Shape&) = delete;
  Shape& operator=(const Shape&) = delete;

  // Persistent object "QZ::Shape", version 8; reads versions 0 to 8.
  int32_t read(StreamIO& stream, uint32_t version, uint32_t untaggedVersion) override;
  int32_t write(StreamIO& stream, uint32_t version, uint32_t untaggedVersion) override;
  uint32_t getVersion() override { return kVersion; }
  const Persistent::AbstractClass* getPersistentClass() const override;

  // Lookups: -1 or null when not found. The index accessors take valid indices.
  int32_t findName(const char* text) const;
  const char* getName(int32_t index) const { return names.at(index)->text; }
  int32_t findNode(const char* text) const;
  int32_t findSequence(const char* text) const;
  int32_t findDetailOfNode(const char* text) const;
  int32_t selectDetail(float projectedSize) const;
  const Node* nodeAt(int32_t index) const { return nodes.at(index); }
  int32_t getNodeIndex(const Node* node) const { return int32_t(node - nodes.data()); }
  int32_t getSequenceIndex(const Sequence* s) const { return int32_t(s - sequences.data()); }
  int32_t getObjectIndex(const Object* object) const { return int32_t(object - objects.data()); }
  // A node's place in the shape when nothing animates it: the default transforms of the node
  // and its parents down from the root (a transform index out of the table counts as none).
  TMat3F nodeDefaultWorld(int32_t node) const;
  const SubSequence* findNodeSubSequence(const Node& node, int32_t sequence) const;
  const SubSequence* findObjectSubSequence(const Object& object, int32_t sequence) const;
  const Keyframe* findKeyframe(float position, int32_t firstKey, int32_t keyCount,
                               int32_t sequence) const;
  // The transforms of two node keys blended at a fraction.
  void interpolateTransform(const Keyframe& first, const Keyframe& second, float fraction,
                            Transform* out) const;
  void interpolateKeyframes(const Keyframe& first, const Keyframe& second, float fraction,
                            TMat3F* out) const;

  // Copies sequence `sequence` of a shape built on the same skeleton (node, object, detail and
  // mesh counts equal; nodes and objects matched by name) into this one, with its tracks, keys,
  // transforms, mesh frames and the source's frame triggers. False, with nothing changed, when
  // the shapes do not fit.
  bool importSequence(const Shape& source, int32_t sequence);
  // Inserts a track at a place of the track table, renumbering the ranges after it, and counts
  // it in its owner's range.
  void insertTrack(int32_t position, const SubSequence& track, int16_t* ownerCount);
  void importNodeKey(const Shape& source, int32_t key);
  void importObjectKey(const Shape& source, int32_t key, int32_t mesh);

  float radius = 0;
  Point3F centre{0, 0, 0};
  Point3F boxMin{0, 0, 0};
  Point3F boxMax{0, 0, 0};
  Vector<Node> nodes;
  Vector<Sequence> sequences;
  Vector<Transition> transitions;
  Vector<SubSequence> subSequences;
  Vector<Keyframe> keyframes;
  Vector<Transform> transforms;
  Vector<Name> names;
  Vector<Object> objects;
  Vector<Mesh*> meshes;                  // owned
  MaterialList* materialList = nullptr;  // owned; null when the file has none
  Vector<Detail> details;                // largest first
  Vector<FrameTrigger> frameTriggers;
  int32_t materialSlotCount = 0;  // size of an instance's material remap table
  int32_t alwaysDrawnNode = -1;   // a subtree drawn with every detail; -1 none

 private:
  const SubSequence* findTrack(int32_t first, int32_t count, int32_t sequence) const;
  void clear();
};

// The file layout is the memory layout on this (little-endian) target.
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(Shape::Node) == 10 && sizeof(Shape::Sequence) == 32);
static_assert(sizeof(Shape::SubSequence) == 6 && sizeof(Shape::Keyframe) == 8);
static_assert(sizeof(Shape::Transform) == 20 && sizeof(Shape::Name) == 24);
static_assert(sizeof(Shape::Object) == 28 && offsetof(Shape::Object, offset) == 12);
static_assert(sizeof(Shape::Detail) == 8 && sizeof(Shape::Transition) == 40);
static_assert(offsetof(Shape::Transition, translation) == 28 && sizeof(Shape::FrameTrigger) == 8);

}  // namespace QZ
