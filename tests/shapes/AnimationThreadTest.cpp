// Animation threads: steps through cyclic and clamped sequences, transitions, frame triggers,
// priorities between threads and node 0's motion carried into the ground transform.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "InstanceTestSupport.h"

namespace {

using instancetest::ShapeResource;
using QZ::ShapeInstance;
using Thread = QZ::ShapeInstance::Thread;

// Keys move a node from its place in the tree. Sequence 0 cyclic with triggers, 1 clamped, 2 and 3
// joined by a transition; a node on each.
const char* const kSequences =
    "shape seq.qzs\n"
    "material m colour 1 flat\n"
    "node root - 0 0 0\n"
    "node arm root 1 0 0\n"
    "box arm arm m size 1 1 1\n"
    "sequence spin cyclic 2\n"
    "sequence lift once 1\n"
    "sequence walk cyclic 1\n"
    "sequence stand once 2\n"
    "key arm spin 0 rot 0 0 0\n"
    "key arm spin 0.5 rot 0 0 90\n"
    "key arm lift 0 move 1 0 0\n"
    "key arm lift 1 move 1 0 4\n"
    "key arm walk 0 move 1 0 0\n"
    "key arm stand 0 move 1 0 0\n"
    "trigger spin 0.95 7\n"
    "trigger spin 0.1 8\n"
    "trigger spin 0.5 9\n"
    "transition walk stand 0.25 0.5 0.5\n";

std::vector<uint32_t> triggersOf(const ShapeInstance& instance) {
  uint32_t values[16];
  const int32_t n = instance.getTriggers(values, 16, false);
  std::vector<uint32_t> out(values, values + n);
  std::sort(out.begin(), out.end());
  return out;
}

TEST(AnimationThread, StepsWrapClampAndFireTheTriggersTheyCross) {
  ShapeResource fixture(kSequences);
  auto instance = fixture.instance();
  struct Case {
    const char* what;
    int32_t sequence;
    float start, seconds, timeScale;
    float position;
    int32_t wraps;
    std::vector<uint32_t> triggers;
  };
  // Sequence 0 lasts 2 s, sequence 1 1 s: the clock's seconds are divided by the duration.
  const Case cases[] = {
      {"cyclic past its end", 0, 0.9f, 0.6f, 1, 0.2f, 1, {7, 8}},
      {"cyclic inside", 0, 0.2f, 0.2f, 1, 0.3f, 0, {}},
      {"cyclic over the middle trigger", 0, 0.4f, 0.4f, 1, 0.6f, 0, {9}},
      {"cyclic backwards over the start", 0, 0.05f, -0.2f, 1, 0.95f, -1, {}},
      {"clamped past its end", 1, 0.8f, 0.5f, 1, 1.0f, 0, {}},
      {"clamped onto its end", 1, 0.5f, 0.5f, 1, 1.0f, 0, {}},
      {"clamped before its start", 1, 0.2f, -0.5f, 1, 0.0f, 0, {}},
      {"twice as fast", 0, 0.2f, 0.4f, 2, 0.6f, 0, {9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Thread* thread = instance->createThread();
    ASSERT_NE(thread, nullptr);
    thread->selectSequence(c.sequence, c.start * thread->sequence()->duration, true);
    ASSERT_TRUE(thread->setTimeScale(c.timeScale));
    thread->advanceTime(c.seconds);
    EXPECT_NEAR(thread->position(), c.position, 1e-5f);
    ASSERT_FALSE(thread->stepRecords().empty());
    EXPECT_EQ(thread->stepRecords().back().wraps, c.wraps);
    EXPECT_EQ(triggersOf(*instance), c.triggers);
    instance->destroyThread(thread);
  }
}

TEST(AnimationThread, SetPositionLandsOnTheAskedPositionAtAnyTimeScale) {
  ShapeResource fixture(kSequences);
  auto instance = fixture.instance();
  Thread* thread = instance->createThread();
  for (float scale : {1.0f, 2.0f, 0.5f, -3.0f}) {
    SCOPED_TRACE(scale);
    thread->selectSequence(0, 0.4f, true);
    ASSERT_TRUE(thread->setTimeScale(scale));
    thread->setPosition(0.7f);
    EXPECT_FLOAT_EQ(thread->position(), 0.7f);
  }
  EXPECT_FALSE(thread->setTimeScale(0.0f));
  EXPECT_FALSE(thread->setTimeScale(NAN));
  EXPECT_FLOAT_EQ(thread->timeScale(), -3.0f);
}

TEST(AnimationThread, SelectingASequenceBeyondTheShapesSelectsNothing) {
  ShapeResource fixture(kSequences);
  auto instance = fixture.instance();
  Thread* thread = instance->createThread();
  thread->selectSequence(1, 0.5f, true);
  thread->selectSequence(4, 0, true);
  thread->selectSequence(-1, 0, true);
  thread->selectSequenceByName("nothing", 0, true);
  EXPECT_EQ(thread->sequenceIndex(), 1);
  EXPECT_FLOAT_EQ(thread->position(), 0.5f);
  thread->selectSequenceByName("stand", 1.0f, true);
  EXPECT_EQ(thread->sequenceIndex(), 3);
  EXPECT_FLOAT_EQ(thread->position(), 0.5f);
}

TEST(AnimationThread, APendingTransitionIsReachedExactlyAndOverflowsIntoItsEndSequence) {
  ShapeResource fixture(kSequences);
  auto instance = fixture.instance();
  Thread* thread = instance->createThread();
  thread->selectSequence(2, 0.75f, true);  // walk, 1 s, at 0.75
  EXPECT_EQ(thread->transitionTo(3), 1);
  EXPECT_EQ(thread->state(), Thread::kTransitionPending);
  // The transition starts at 0.25, 0.5 ahead: a step of exactly that stays pending.
  thread->advanceTime(0.5f);
  EXPECT_EQ(thread->state(), Thread::kTransitionPending);
  EXPECT_FLOAT_EQ(thread->position(), 0.25f);
  // The next step enters at once; its 0.1 of walk is 0.2 of the 0.5 s transition.
  thread->advanceTime(0.1f);
  EXPECT_EQ(thread->state(), Thread::kTransition);
  EXPECT_NEAR(thread->position(), 0.2f, 1e-5f);
  EXPECT_EQ(thread->transitionTo(2), 0);  // refused while it plays
  EXPECT_EQ(thread->state(), Thread::kTransition);
  // 0.5 s of a 0.5 s transition from 0.2 leaves 0.2 of it, 0.1 s, for stand (2 s): 0.05.
  thread->advanceTime(0.5f);
  EXPECT_EQ(thread->state(), Thread::kSequence);
  EXPECT_EQ(thread->sequenceIndex(), 3);
  EXPECT_NEAR(thread->position(), 0.5f + 0.05f, 1e-5f);
  // Asking for the current sequence drops a pending request.
  thread->selectSequence(2, 0.75f, true);
  thread->transitionTo(3);
  EXPECT_EQ(thread->transitionTo(2), 0);
  EXPECT_EQ(thread->state(), Thread::kSequence);
}

TEST(AnimationThread, ATransitionOfNoDurationIsPassedAtOnce) {
  ShapeResource fixture(kSequences);
  fixture.shape().transitions.at(0)->duration = 0;
  auto instance = fixture.instance();
  Thread* thread = instance->createThread();
  thread->selectSequence(2, 0.2f, true);
  ASSERT_EQ(thread->transitionTo(3), 1);
  thread->advanceTime(0.1f);
  EXPECT_EQ(thread->state(), Thread::kSequence);
  EXPECT_EQ(thread->sequenceIndex(), 3);
  EXPECT_FLOAT_EQ(thread->position(), 0.5f);
  EXPECT_TRUE(std::isfinite(thread->position()));
}

TEST(AnimationThread, TheStateRoundTripsAndUndoReturnsToTheSavedStep) {
  ShapeResource fixture(kSequences);
  auto instance = fixture.instance();
  Thread* thread = instance->createThread();
  thread->selectSequence(2, 0.75f, true);
  thread->transitionTo(3);
  thread->advanceTime(0.6f);
  int32_t state, sequence, transition, forward, reverse;
  float scale, position;
  thread->getState(&state, &scale, &position, &sequence, &transition, &forward, &reverse);
  EXPECT_EQ(state, Thread::kTransition);
  EXPECT_EQ(transition, 0);
  EXPECT_EQ(reverse, -1);
  Thread* copy = instance->createThread();
  copy->setState(state, scale, position, sequence, transition, forward, reverse);
  EXPECT_EQ(copy->state(), Thread::kTransition);
  EXPECT_EQ(copy->transition(), thread->transition());
  EXPECT_FLOAT_EQ(copy->position(), thread->position());
  EXPECT_EQ(copy->animatedIds(), thread->animatedIds());

  thread->advanceTime(0.5f);  // into stand
  thread->undoStep();
  EXPECT_EQ(thread->state(), Thread::kTransition);
  EXPECT_FLOAT_EQ(thread->position(), position);
}

// The arm's world transform under a thread of the given sequence, priority and position.
TEST(AnimationThread, TheThreadOfLowestPriorityValuePosesANodeWhateverTheOrder) {
  const std::string source = std::string(kSequences) + "sequence urgent once 1 priority 1\n" +
                             "sequence idle once 1 priority 5\n" + "key arm urgent 0 move 0 3 0\n" +
                             "key arm idle 0 move 0 0 9\n";
  ShapeResource fixture(source);
  const int32_t arm = fixture.node("arm");
  for (bool urgentFirst : {true, false}) {
    SCOPED_TRACE(urgentFirst);
    auto instance = fixture.instance();
    Thread* a = instance->createThread();
    Thread* b = instance->createThread();
    (urgentFirst ? a : b)->selectSequenceByName("urgent", 0, true);
    (urgentFirst ? b : a)->selectSequenceByName("idle", 0, true);
    instance->animate();
    instancetest::expectPoint(instance->nodeTransform(arm).translation, Point3F(1, 3, 0));
    EXPECT_EQ(instance->findThread(uint32_t(arm))->sequenceIndex(), 4);
  }
}

TEST(AnimationThread, NodesArePosedFromTheirKeysUnderTheirParents) {
  ShapeResource fixture(
      "shape chain.qzs\nmaterial m colour 1 flat\n"
      "node root - 0 0 0\nnode arm root 1 0 0\nnode hand arm 2 0 0\n"
      "box hand hand m size 1 1 1\n"
      "sequence swing once 1\n"
      "key arm swing 0\nkey arm swing 1 rot 0 0 90\n");
  auto instance = fixture.instance();
  Thread* thread = instance->createThread();
  struct Case {
    float position;
    float degrees;
  };
  for (const Case& c : {Case{0, 0}, Case{0.5f, 45}, Case{1, 90}}) {
    SCOPED_TRACE(c.position);
    thread->setPosition(c.position);
    instance->animate();
    // arm: turned about z at (1, 0, 0); hand: its default (2, 0, 0) turned with the arm.
    const TMat3F arm(EulerF(0, 0, c.degrees * float(M_PI / 180)), Point3F(1, 0, 0));
    TMat3F handLocal(EulerF(0, 0, 0), Point3F(2, 0, 0)), hand;
    mulMatrix(handLocal, arm, hand);
    instancetest::expectMatrix(instance->nodeTransform(fixture.node("arm")), arm, 1e-3f);
    instancetest::expectMatrix(instance->nodeTransform(fixture.node("hand")), hand, 1e-3f);
  }
}

TEST(AnimationThread, NodeZerosMotionReachesTheGroundTransformOverWraps) {
  ShapeResource fixture(
      "shape walker.qzs\nmaterial m colour 1 flat\n"
      "node root - 0 0 0\nnode body root 0 0 0\nbox body body m size 1 1 1\n"
      "sequence march cyclic 1\n"
      "key root march 0 move 0 0 0\nkey root march 1 move 10 0 0\n");
  auto instance = fixture.instance();
  Thread* thread = instance->createThread();
  thread->selectSequence(0, 0.5f, true);
  instance->updateGroundTransform();
  const float before = instance->getGroundTransform().translation.x;
  // 0.5 -> 2.75: to the end of a pass (+5), one whole pass (+10), then 0.75 of one (+7.5).
  thread->advanceTime(2.25f);
  EXPECT_EQ(thread->stepRecords().back().wraps, 2);
  instance->updateGroundTransform();
  EXPECT_NEAR(instance->getGroundTransform().translation.x - before, 22.5f, 1e-3f);
  // Node 0's own transform never moves.
  instance->animate();
  instancetest::expectPoint(instance->nodeTransform(0).translation, Point3F(0, 0, 0));
  instance->restoreGroundTransform();
  EXPECT_NEAR(instance->getGroundTransform().translation.x, before, 1e-4f);
}

}  // namespace
