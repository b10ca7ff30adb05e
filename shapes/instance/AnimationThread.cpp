// The thread's state machine: selecting sequences, stepping through them and their transitions,
// and the ids of what it animates.

#include <algorithm>
#include <cmath>

#include "shapes/instance/ShapeInstance.h"

namespace QZ {

namespace {

// A division whose zero or broken denominator (a duration of 0 from a file) gives no motion.
float ratio(float numerator, float denominator) {
  if (!(denominator > 0.0f) || !std::isfinite(denominator)) return 0.0f;
  return numerator / denominator;
}

int32_t indexOrNegative(const Shape& shape, const Shape::Transition* t) {
  return t != nullptr ? int32_t(t - shape.transitions.data()) : -1;
}

}  // namespace

ShapeInstance::Thread::Thread(ShapeInstance& owner) : owner_(owner), shape_(*owner.shape_) {
  selectSequence(0, 0, true);
}

int32_t ShapeInstance::Thread::sequenceIndex() const {
  return sequence_ != nullptr ? shape_.getSequenceIndex(sequence_) : -1;
}

void ShapeInstance::Thread::selectSequence(int32_t index, float time, bool update) {
  if (index < 0 || index >= shape_.sequences.count()) return;
  state_ = kSequence;
  sequence_ = shape_.sequences.at(index);
  priority_ = uint32_t(sequence_->priority);
  position_ = ratio(time, sequence_->duration);
  poseChanged_ = true;
  idsValid_ = false;
  if (update) recomputeIds();
}

void ShapeInstance::Thread::selectSequenceByName(const char* name, float time, bool update) {
  const int32_t index = findSequence(name);
  if (index >= 0) selectSequence(index, time, update);
}

int32_t ShapeInstance::Thread::findSequence(const char* name) const {
  return shape_.findSequence(name);
}

bool ShapeInstance::Thread::setTimeScale(float scale) {
  if (scale == 0.0f || !std::isfinite(scale)) return false;
  timeScale_ = scale;
  return true;
}

float ShapeInstance::Thread::duration() const {
  if (state_ == kTransition && transition_ != nullptr) return transition_->duration;
  return sequence_ != nullptr ? sequence_->duration : 0.0f;
}

void ShapeInstance::Thread::setPosition(float position) {
  step((position - position_) / timeScale_, true);
}

void ShapeInstance::Thread::setTime(float seconds) { setPosition(ratio(seconds, duration())); }

void ShapeInstance::Thread::advanceTime(float seconds) { step(ratio(seconds, duration()), true); }

void ShapeInstance::Thread::step(float delta, bool save) {
  if (save) {
    steps_.clear();
    savedState_ = state_;
    savedPosition_ = position_;
    savedSequence_ = sequence_;
  }
  switch (state_) {
    case kSequence: sequenceStep(delta); break;
    case kTransitionPending: pendingStep(delta); break;
    case kTransition: transitionStep(delta); break;
    default: break;
  }
  if (save) {
    stepChangedIds_ = !idsValid_;
    recomputeIds();
  }
  applyMaterialKeys();
}

void ShapeInstance::Thread::wrapAndRecord(float d) {
  const float before = position_;
  int32_t wraps = 0;
  position_ += d;
  sequence_->wrapPosition(&position_, &wraps);
  steps_.push_back({sequenceIndex(), nullptr, position_, wraps});
  // A whole cycle counts as a move.
  if (position_ != before || std::fabs(d) > 0.99f) poseChanged_ = true;
}

void ShapeInstance::Thread::sequenceStep(float delta) {
  steps_.push_back({sequenceIndex(), nullptr, position_, 0});
  wrapAndRecord(delta * timeScale_);
}

void ShapeInstance::Thread::pendingStep(float delta) {
  const float d = delta * timeScale_;
  steps_.push_back({sequenceIndex(), nullptr, position_, 0});
  const bool cyclic = sequence_->cyclic != 0;
  const Shape::Transition* entered = nullptr;
  float distance = 0;
  if (d > 0 && forward_ != nullptr) {
    distance = forward_->startPosition - position_;
    if (distance < 0 && cyclic) distance += 1;
    if (d > distance) entered = forward_;
  } else if (d < 0 && reverse_ != nullptr) {
    distance = reverse_->endPosition - position_;
    if (distance > 0 && cyclic) distance -= 1;
    if (d < distance) entered = reverse_;
  }
  if (entered == nullptr) {
    wrapAndRecord(d);
    return;
  }
  wrapAndRecord(distance);
  // A transition of no duration is passed at once: the rest overflows it into its far end.
  const float rest =
      entered->duration > 0
          ? ratio((d - distance) * sequence_->duration, entered->duration) / timeScale_
          : (entered == forward_ ? 2.0f : -2.0f) / timeScale_;
  position_ = entered == forward_ ? 0.0f : 1.0f;
  transition_ = entered;
  state_ = kTransition;
  idsValid_ = false;
  poseChanged_ = true;
  step(rest, false);
}

void ShapeInstance::Thread::transitionStep(float delta) {
  const float d = delta * timeScale_;
  const Shape::Transition* t = transition_;
  steps_.push_back({0, t, position_, 0});
  if (d != 0) poseChanged_ = true;
  position_ += d;
  if (position_ >= 0 && position_ <= 1) {
    steps_.push_back({0, t, position_, 0});
    return;
  }
  if (position_ > 1) {
    const float excess = position_ - 1;
    steps_.push_back({0, t, 1.0f, 0});
    selectSequence(t->endSequence, 0, false);
    position_ = t->endPosition;
    step(ratio(excess / timeScale_ * t->duration, sequence_->duration), false);
    return;
  }
  const float before = position_;
  steps_.push_back({0, t, 0.0f, 0});
  selectSequence(t->startSequence, 0, false);
  position_ = t->startPosition;
  step(ratio(before / timeScale_ * t->duration, sequence_->duration), false);
}

void ShapeInstance::Thread::undoStep() {
  state_ = savedState_;
  position_ = savedPosition_;
  sequence_ = savedSequence_;
  poseChanged_ = true;
  if (stepChangedIds_) {
    idsValid_ = false;
    recomputeIds();
  }
}

int32_t ShapeInstance::Thread::transitionTo(int32_t target) {
  if (state_ == kTransition) return 0;
  if (target < 0 || target >= shape_.sequences.count()) return 0;
  const int32_t current = sequenceIndex();
  if (target == current) {
    state_ = kSequence;
    return 0;
  }
  forward_ = reverse_ = nullptr;
  float bestForward = 2.0f, bestReverse = 2.0f;
  const bool cyclic = sequence_->cyclic != 0;
  auto behind = [cyclic](float distance) {
    return distance >= 0 ? distance : (cyclic ? distance + 1 : 3.0f);
  };
  for (std::ptrdiff_t i = 0; i < shape_.transitions.count(); ++i) {
    const Shape::Transition* t = shape_.transitions.at(i);
    if (t->startSequence == current && t->endSequence == target) {
      const float distance = behind(t->startPosition - position_);
      if (distance < bestForward) {
        bestForward = distance;
        forward_ = t;
      }
    }
    if (t->startSequence == target && t->endSequence == current) {
      const float distance = behind(position_ - t->endPosition);
      if (distance < bestReverse) {
        bestReverse = distance;
        reverse_ = t;
      }
    }
  }
  const int32_t found = (forward_ != nullptr) + (reverse_ != nullptr);
  if (found > 0) state_ = kTransitionPending;
  return found;
}

bool ShapeInstance::Thread::registerTransition(const Shape::Transition* t) {
  if (state_ == kTransition || t == nullptr || sequence_ == nullptr) return false;
  if (state_ == kSequence) forward_ = reverse_ = nullptr;
  bool taken = false;
  if (t->startSequence == sequenceIndex()) {
    forward_ = t;
    taken = true;
  } else if (t->endSequence == sequenceIndex()) {
    reverse_ = t;
    taken = true;
  }
  if (forward_ != nullptr || reverse_ != nullptr) state_ = kTransitionPending;
  return taken;
}

void ShapeInstance::Thread::setState(int32_t state, float timeScale, float position,
                                     int32_t sequence, int32_t transition, int32_t forward,
                                     int32_t reverse) {
  const std::ptrdiff_t count = shape_.transitions.count();
  auto pick = [&](int32_t index, const Shape::Transition*& out) {
    if (index >= 0 && index < count) out = shape_.transitions.at(index);
  };
  if (sequence >= 0 && sequence < shape_.sequences.count()) {
    sequence_ = shape_.sequences.at(sequence);
    priority_ = uint32_t(sequence_->priority);
  }
  state_ = state;
  setTimeScale(timeScale);
  position_ = position;
  pick(transition, transition_);
  pick(forward, forward_);
  pick(reverse, reverse_);
  savedState_ = state;
  poseChanged_ = true;
  idsValid_ = false;
  recomputeIds();
}

void ShapeInstance::Thread::getState(int32_t* state, float* timeScale, float* position,
                                     int32_t* sequence, int32_t* transition, int32_t* forward,
                                     int32_t* reverse) const {
  *state = state_;
  *timeScale = timeScale_;
  *position = position_;
  *sequence = sequenceIndex();
  const bool inTransitions = state_ == kTransitionPending || state_ == kTransition;
  *transition = inTransitions ? indexOrNegative(shape_, transition_) : 0;
  *forward = inTransitions ? indexOrNegative(shape_, forward_) : 0;
  *reverse = inTransitions ? indexOrNegative(shape_, reverse_) : 0;
}

void ShapeInstance::Thread::recomputeIds() {
  if (idsValid_) return;
  ids_.clear();
  if ((state_ == kSequence || state_ == kTransitionPending) && sequence_ != nullptr) {
    ids_ = owner_.sequenceList(sequenceIndex());
  } else if (state_ == kTransition && transition_ != nullptr) {
    ids_ = owner_.sequenceList(transition_->startSequence);
    const size_t startCount = ids_.size();
    for (uint32_t id : owner_.sequenceList(transition_->endSequence)) {
      bool present = false;
      for (size_t i = 0; i < startCount && !present; ++i) present = ids_[i] == id;
      if (!present) ids_.push_back(id);
    }
  }
  // Looked up for every node and object at every pass: one flag each.
  const size_t nodes = size_t(shape_.nodes.count());
  animated_.assign(nodes + size_t(shape_.objects.count()), 0);
  for (uint32_t id : ids_) {
    const size_t at = id < kObjectId ? size_t(id) : nodes + size_t(id - kObjectId);
    if (at < animated_.size()) animated_[at] = 1;
  }
  idsValid_ = true;
}

const std::vector<uint32_t>& ShapeInstance::Thread::animatedIds() {
  recomputeIds();
  return ids_;
}

bool ShapeInstance::Thread::animates(uint32_t id) {
  recomputeIds();
  const size_t nodes = size_t(shape_.nodes.count());
  const size_t at = id < kObjectId ? size_t(id) : nodes + size_t(id - kObjectId);
  return at < animated_.size() && animated_[at] != 0;
}

void ShapeInstance::Thread::applyMaterialKeys() {
  if (sequence_ == nullptr) return;
  int32_t* remap = owner_.materialRemap();
  const int32_t slots = owner_.materialRemapCount();
  for (int32_t i = 0; i < sequence_->materialTrackCount; ++i) {
    const int32_t track = sequence_->firstMaterialTrack + i;
    if (track < 0 || track >= shape_.subSequences.count()) break;
    const Shape::Keyframe* key = shape_.subSequences.at(track)->findKeyframe(shape_, position_);
    if (key == nullptr) continue;
    const int32_t slot = key->flags & Shape::Keyframe::kValueMask;
    if (slot < slots) remap[slot] = key->key;
  }
}

}  // namespace QZ
