#pragma once
// QZ::ShapeInstance::Thread: plays one of the shape's sequences on an instance. Its position runs
// from 0 to 1 through the sequence (or through a transition while one plays); steps move it by
// time or set it, wrapping cyclic sequences and clamping the others, and carry it through the
// transitions that transitionTo asks for. Each node and object follows the thread of lowest
// priority value that animates it.

#include <cstdint>
#include <vector>

#include "shapes/instance/ShapeInstance.h"

namespace QZ {

class ShapeInstance::Thread {
 public:
  enum State : int32_t {
    kNone = 0,
    kSequence = 1,
    kTransitionPending = 2,
    kTransition = 3,
  };

  // What a saving step passed through: sequence records carry the wrap count of a cyclic
  // sequence (negative backwards), transition records a null sequence index of 0.
  struct StepRecord {
    int32_t sequence;
    const Shape::Transition* transition;
    float position;
    int32_t wraps;
  };

  explicit Thread(ShapeInstance& owner);
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // An index past the shape's sequences selects nothing.
  void selectSequence(int32_t index, float time = 0, bool update = true);
  void selectSequenceByName(const char* name, float time = 0, bool update = true);
  int32_t findSequence(const char* name) const;

  void setPosition(float position);
  void setTime(float seconds);
  void advanceTime(float seconds);
  void step(float delta, bool save = true);
  void undoStep();
  // 0, 1 or 2 transitions chosen; refused (0) while a transition plays.
  int32_t transitionTo(int32_t sequence);
  bool registerTransition(const Shape::Transition* transition);
  void setState(int32_t state, float timeScale, float position, int32_t sequence,
                int32_t transition, int32_t forward, int32_t reverse);
  void getState(int32_t* state, float* timeScale, float* position, int32_t* sequence,
                int32_t* transition, int32_t* forward, int32_t* reverse) const;
  bool animates(uint32_t id);
  const std::vector<uint32_t>& animatedIds();

  // A scale of 0 (or one that is not a number) is refused: every step divides by it.
  bool setTimeScale(float scale);
  float timeScale() const { return timeScale_; }
  int32_t state() const { return state_; }
  float position() const { return position_; }
  int32_t sequenceIndex() const;
  const Shape::Sequence* sequence() const { return sequence_; }
  const Shape::Transition* transition() const { return transition_; }
  const Shape::Transition* forwardTransition() const { return forward_; }
  const Shape::Transition* reverseTransition() const { return reverse_; }
  uint32_t priority() const { return priority_; }
  bool poseChanged() const { return poseChanged_; }
  void clearPoseChanged() { poseChanged_ = false; }
  bool stepChangedIds() const { return stepChangedIds_; }
  const std::vector<StepRecord>& stepRecords() const { return steps_; }

  // The node's local transform under this thread; false when the thread poses nothing (state
  // 0). `visible` gets the node's visibility from its keys when the thread keys it.
  bool nodePose(int32_t node, TMat3F* local, bool* visible) const;
  // The values of the triggers that the last saving step crossed.
  int32_t collectTriggers(uint32_t* out, int32_t max, bool bothDirections) const;
  // Node 0's motion over the last saving step, applied to the ground transform.
  void accumulateGroundMotion(TMat3F* ground) const;

 private:
  void sequenceStep(float delta);
  void pendingStep(float delta);
  void transitionStep(float delta);
  void wrapAndRecord(float delta);
  void applyMaterialKeys();
  void recomputeIds();
  float duration() const;
  bool nodeSequencePose(int32_t node, int32_t sequence, float position, Shape::Transform* pose,
                        bool* visible) const;
  void stepRecordTransform(const StepRecord& record, TMat3F* out) const;

  ShapeInstance& owner_;
  const Shape& shape_;
  uint32_t priority_ = 0;
  int32_t state_ = kNone;
  int32_t savedState_ = kNone;
  float savedPosition_ = 0;
  const Shape::Sequence* savedSequence_ = nullptr;
  bool stepChangedIds_ = false;
  float timeScale_ = 1;
  float position_ = 0;
  const Shape::Sequence* sequence_ = nullptr;
  const Shape::Transition* transition_ = nullptr;
  const Shape::Transition* forward_ = nullptr;
  const Shape::Transition* reverse_ = nullptr;
  std::vector<uint32_t> ids_;
  std::vector<uint8_t> animated_;  // by node, then by object: whether ids_ holds it
  bool idsValid_ = false;
  bool poseChanged_ = true;
  std::vector<StepRecord> steps_;
};

}  // namespace QZ
