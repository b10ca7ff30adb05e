// Sequence import between shapes of one skeleton: refusals leave the target as it was, and the
// imported tracks play in the target as they did in the source.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "InstanceTestSupport.h"
#include "ShapeTestSupport.h"

namespace {

using instancetest::ShapeResource;
using QZ::Shape;

// What every owner's track range must satisfy: inside the table, in ascending sequence order,
// keys inside the key table, and no track shared by two ranges.
std::string trackFault(const Shape& shape) {
  std::vector<int> owners(size_t(shape.subSequences.count()), 0);
  auto range = [&](const std::string& who, int32_t first, int32_t count) -> std::string {
    if (count == 0) return "";
    if (first < 0 || count < 0 || first + count > shape.subSequences.count())
      return who + " has tracks outside the table";
    for (int32_t t = first; t < first + count; ++t) {
      const Shape::SubSequence& s = *shape.subSequences.at(t);
      if (++owners[size_t(t)] > 1) return who + " shares track " + std::to_string(t);
      if (s.sequence < 0 || s.sequence >= shape.sequences.count())
        return who + " names no sequence";
      if (t > first && shape.subSequences.at(t - 1)->sequence >= s.sequence)
        return who + "'s tracks are out of order";
      if (s.firstKey < 0 || s.firstKey + s.keyCount > shape.keyframes.count())
        return who + " has keys outside the table";
    }
    return "";
  };
  for (int32_t i = 0; i < shape.nodes.count(); ++i) {
    const std::string f = range("node " + std::to_string(i), shape.nodes.at(i)->firstTrack,
                                shape.nodes.at(i)->trackCount);
    if (!f.empty()) return f;
  }
  for (int32_t i = 0; i < shape.objects.count(); ++i) {
    const std::string f = range("object " + std::to_string(i), shape.objects.at(i)->firstTrack,
                                shape.objects.at(i)->trackCount);
    if (!f.empty()) return f;
  }
  return "";
}

const char* const kSkeleton =
    "material m colour 1 flat\nnode root - 0 0 0\nnode arm root 1 0 0\nnode hand arm 1 0 0\n"
    "node spare root 0 0 1\n"
    "box arm arm m size 1 1 1 size 2 1 1\nbox hand hand m size 0.5 0.5 0.5\n";

std::string targetSource() {
  return std::string("shape target.qzs\n") + kSkeleton +
         "sequence idle cyclic 1\nsequence wave once 1\n"
         "key root idle 0\nkey root wave 0\nkey hand idle 0\nkey hand wave 0 rot 0 10 0\n"
         "trigger idle 0.5 1\n";
}

std::string sourceSource() {
  return std::string("shape source.qzs\n") + kSkeleton +
         "sequence first once 1\nsequence swing once 2 priority 3\n"
         "key arm swing 0\nkey arm swing 0.5 rot 0 0 45 hidden\nkey arm swing 1 rot 0 0 90\n"
         "frame arm swing 0 0\nframe arm swing 0.5 1\n"
         "key spare swing 0 move 0 0 1\n"
         "trigger first 0.1 11\ntrigger first 0.2 12\ntrigger first 0.3 13\n"
         "trigger swing 0.4 21\ntrigger swing 0.6 22\n";
}

TEST(ShapeImport, AShapeOfAnotherSkeletonIsRefusedAndTheTargetKeptAsItWas) {
  ShapeResource target(targetSource());
  ShapeResource source(sourceSource(), "source.qzs");
  ShapeResource other(
      "shape other.qzs\nmaterial m colour 1 flat\nnode root - 0 0 0\n"
      "sequence s once 1\n",
      "other.qzs");
  const shapetest::Bytes before = shapetest::stored(target.shape());
  EXPECT_FALSE(target.shape().importSequence(other.shape(), 0));
  EXPECT_FALSE(target.shape().importSequence(source.shape(), 2));
  EXPECT_FALSE(target.shape().importSequence(source.shape(), -1));
  EXPECT_EQ(shapetest::stored(target.shape()), before);
}

TEST(ShapeImport, AnImportedSequencePlaysInTheTargetAsInTheSource) {
  ShapeResource target(targetSource());
  ShapeResource source(sourceSource(), "source.qzs");
  Shape& t = target.shape();
  const int32_t triggersBefore = int32_t(t.frameTriggers.count());
  ASSERT_EQ(trackFault(t), "");
  ASSERT_TRUE(t.importSequence(source.shape(), 1));
  EXPECT_EQ(trackFault(t), "");
  ASSERT_EQ(t.sequences.count(), 3);
  const Shape::Sequence& s = *t.sequences.at(2);
  EXPECT_STREQ(t.getName(s.name), "swing");
  EXPECT_EQ(s.priority, 3);
  EXPECT_FLOAT_EQ(s.duration, 2);
  // Its triggers are the copies of the source's second sequence's, after the target's own.
  EXPECT_EQ(s.firstTrigger, triggersBefore + 3);
  ASSERT_EQ(s.triggerCount, 2);
  EXPECT_EQ(t.frameTriggers.at(s.firstTrigger)->value, 21u);
  EXPECT_EQ(t.frameTriggers.at(s.firstTrigger + 1)->value, 22u);

  // Both instances at the same places of the sequence pose and show the same.
  auto a = target.instance();
  auto b = source.instance();
  auto* ta = a->createThread();
  auto* tb = b->createThread();
  ta->selectSequenceByName("swing", 0, true);
  tb->selectSequenceByName("swing", 0, true);
  for (float p : {0.0f, 0.3f, 0.5f, 0.8f}) {
    SCOPED_TRACE(p);
    ta->setPosition(p);
    tb->setPosition(p);
    a->animate();
    b->animate();
    for (const char* node : {"arm", "hand", "spare"}) {
      SCOPED_TRACE(node);
      instancetest::expectMatrix(a->nodeTransform(target.node(node)),
                                 b->nodeTransform(source.node(node)));
      EXPECT_EQ(a->nodeInstance(target.node(node))->visible,
                b->nodeInstance(source.node(node))->visible);
    }
    // The target's mesh has the frames appended under new numbers: the same vertices.
    auto* oa = instancetest::objectOn(*a, target.node("arm"));
    auto* ob = instancetest::objectOn(*b, source.node("arm"));
    Point3F loA, hiA, loB, hiB;
    ASSERT_TRUE(oa->mesh()->getBox(oa->frame, &loA, &hiA));
    ASSERT_TRUE(ob->mesh()->getBox(ob->frame, &loB, &hiB));
    instancetest::expectPoint(loA, loB);
    instancetest::expectPoint(hiA, hiB);
  }
}

TEST(ShapeImport, KeysKeepTheirTextureFramesAndSharedTracksGetARecordEach) {
  ShapeResource target(targetSource());
  ShapeResource source(sourceSource(), "source.qzs");
  Shape& from = source.shape();
  // The arm's frame key at 0.5 also sets texture frame 5; hand and spare share spare's track.
  const Shape::Object& arm = *from.objects.at(source.object("arm"));
  const Shape::SubSequence* armTrack = from.findObjectSubSequence(arm, 1);
  ASSERT_NE(armTrack, nullptr);
  from.keyframes.at(armTrack->firstKey + 1)->flags |= Shape::Keyframe::kSetsTexture | 5;
  Shape::Node& hand = *from.nodes.at(source.node("hand"));
  const Shape::Node& spare = *from.nodes.at(source.node("spare"));
  hand.firstTrack = spare.firstTrack;
  hand.trackCount = spare.trackCount;

  Shape& t = target.shape();
  ASSERT_TRUE(t.importSequence(from, 1));
  EXPECT_EQ(trackFault(t), "");
  const Shape::SubSequence* handTrack = t.findNodeSubSequence(*t.nodes.at(target.node("hand")), 2);
  const Shape::SubSequence* spareTrack =
      t.findNodeSubSequence(*t.nodes.at(target.node("spare")), 2);
  ASSERT_TRUE(handTrack && spareTrack);
  EXPECT_NE(handTrack, spareTrack);
  EXPECT_EQ(handTrack->firstKey, spareTrack->firstKey);
  const Shape::SubSequence* imported =
      t.findObjectSubSequence(*t.objects.at(target.object("arm")), 2);
  ASSERT_NE(imported, nullptr);
  const uint16_t flags = t.keyframes.at(imported->firstKey + 1)->flags;
  EXPECT_EQ(flags & (Shape::Keyframe::kSetsTexture | Shape::Keyframe::kValueMask),
            Shape::Keyframe::kSetsTexture | 5);
  // The hidden node key stays hidden.
  const Shape::SubSequence* armNode = t.findNodeSubSequence(*t.nodes.at(target.node("arm")), 2);
  ASSERT_NE(armNode, nullptr);
  EXPECT_EQ(t.keyframes.at(armNode->firstKey + 1)->flags & Shape::Keyframe::kVisible, 0);
}

}  // namespace
