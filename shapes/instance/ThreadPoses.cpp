// What a thread's position means for the shape: node poses from the keyframes, the frame
// triggers a step crossed, and node 0's motion carried into the ground transform.

#include <cstdlib>

#include "shapes/instance/ShapeInstance.h"

namespace QZ {

namespace {

// Two transform records blended: the rotation by the spherical interpolation, the translation
// linearly.
void transformInterpolate(const Shape::Transform& a, const Shape::Transform& b, float t,
                          TMat3F* out) {
  QuatF q;
  q.interpolate(a.getRotation(), b.getRotation(), t);
  out->identity();
  q.makeMatrix(out);
  out->translation = a.translation * (1 - t) + b.translation * t;
  out->flags = TMat3F::HasRotation | TMat3F::HasTranslation;
}

Shape::Transform identityTransform() {
  Shape::Transform t{};
  t.w = int16_t(Shape::Transform::kRotationScale);
  t.translation = Point3F(0, 0, 0);
  return t;
}

TMat3F matrixOf(const Shape::Transform& t) {
  TMat3F m;
  transformInterpolate(t, t, 0, &m);
  return m;
}

// ground = (to x inverse(from)) x ground
void moveGround(const TMat3F& to, const TMat3F& from, TMat3F* ground) {
  TMat3F inverse = from, delta, moved;
  inverse.inverse();
  mulMatrix(to, inverse, delta);
  mulMatrix(delta, *ground, moved);
  *ground = moved;
}

}  // namespace

bool ShapeInstance::Thread::nodeSequencePose(int32_t node, int32_t sequence, float position,
                                             Shape::Transform* pose, bool* visible) const {
  const Shape::Node& n = *shape_.nodes.at(node);
  const Shape::SubSequence* track = shape_.findNodeSubSequence(n, sequence);
  if (track == nullptr || track->keyCount <= 0) {
    *pose = *shape_.transforms.at(n.defaultTransform);
    return false;
  }
  int32_t first = 0, second = 0;
  float fraction = 0;
  track->findKeyframePair(shape_, position, &first, &second, &fraction, visible);
  shape_.interpolateTransform(*shape_.keyframes.at(first), *shape_.keyframes.at(second), fraction,
                              pose);
  return true;
}

bool ShapeInstance::Thread::nodePose(int32_t node, TMat3F* local, bool* visible) const {
  const Shape::Node& n = *shape_.nodes.at(node);
  if (state_ == kSequence || state_ == kTransitionPending) {
    const Shape::SubSequence* track = shape_.findNodeSubSequence(n, sequenceIndex());
    if (track == nullptr || track->keyCount <= 0) {
      *local = matrixOf(*shape_.transforms.at(n.defaultTransform));
      return true;
    }
    int32_t first = 0, second = 0;
    float fraction = 0;
    track->findKeyframePair(shape_, position_, &first, &second, &fraction, visible);
    shape_.interpolateKeyframes(*shape_.keyframes.at(first), *shape_.keyframes.at(second), fraction,
                                local);
    return true;
  }
  if (state_ == kTransition && transition_ != nullptr) {
    Shape::Transform from, to;
    nodeSequencePose(node, transition_->startSequence, transition_->startPosition, &from, visible);
    nodeSequencePose(node, transition_->endSequence, transition_->endPosition, &to, nullptr);
    transformInterpolate(from, to, position_, local);
    return true;
  }
  return false;
}

int32_t ShapeInstance::Thread::collectTriggers(uint32_t* out, int32_t max,
                                               bool bothDirections) const {
  int32_t written = 0;
  for (size_t i = 1; i < steps_.size() && written < max; ++i) {
    const StepRecord& a = steps_[i - 1];
    const StepRecord& b = steps_[i];
    if (a.transition != nullptr || b.transition != nullptr || a.sequence != b.sequence) continue;
    if (a.sequence < 0 || a.sequence >= shape_.sequences.count()) continue;
    const Shape::Sequence& s = *shape_.sequences.at(a.sequence);
    const bool forward = b.wraps > 0 || (b.wraps == 0 && a.position < b.position);
    for (int32_t k = 0; k < s.triggerCount && written < max; ++k) {
      const int32_t at = s.firstTrigger + k;
      if (at < 0 || at >= shape_.frameTriggers.count()) break;
      const Shape::FrameTrigger& trigger = *shape_.frameTriggers.at(at);
      const float p = trigger.position;
      if (!bothDirections && (p >= 0) != forward) continue;
      const float where = p < 0 ? -p : p;
      const bool afterStart = forward ? where >= a.position : where < a.position;
      const bool beforeEnd = forward ? where < b.position : where >= b.position;
      const bool fires = b.wraps != 0 ? (afterStart || beforeEnd) : (afterStart && beforeEnd);
      if (fires) out[written++] = trigger.value;
    }
  }
  return written;
}

void ShapeInstance::Thread::stepRecordTransform(const StepRecord& record, TMat3F* out) const {
  if (record.transition != nullptr) {
    const Shape::Transition& t = *record.transition;
    Shape::Transform motion{};
    motion.x = t.x, motion.y = t.y, motion.z = t.z, motion.w = t.w;
    motion.translation = t.translation;
    transformInterpolate(identityTransform(), motion, record.position, out);
    return;
  }
  Shape::Transform pose;
  nodeSequencePose(0, record.sequence, record.position, &pose, nullptr);
  *out = matrixOf(pose);
}

void ShapeInstance::Thread::accumulateGroundMotion(TMat3F* ground) const {
  if (steps_.empty() || shape_.nodes.count() == 0) return;
  TMat3F previous;
  stepRecordTransform(steps_[0], &previous);
  for (size_t i = 1; i < steps_.size(); ++i) {
    const StepRecord& last = steps_[i - 1];
    const StepRecord& r = steps_[i];
    TMat3F now;
    stepRecordTransform(r, &now);
    if (r.wraps == 0) {
      const bool sameKind = (last.transition == nullptr && r.transition == nullptr) ||
                            (last.transition != nullptr && last.transition == r.transition);
      if (sameKind) moveGround(now, previous, ground);
      previous = now;
      continue;
    }
    // A wrapped record: to the end of the pass, whole passes, then from the start to here.
    StepRecord end = r, start = r;
    end.position = r.wraps > 0 ? 1.0f : 0.0f;
    start.position = r.wraps > 0 ? 0.0f : 1.0f;
    TMat3F atEnd, atStart;
    stepRecordTransform(end, &atEnd);
    stepRecordTransform(start, &atStart);
    moveGround(atEnd, previous, ground);
    for (int32_t w = 1; w < std::abs(r.wraps); ++w) moveGround(atEnd, atStart, ground);
    moveGround(now, atStart, ground);
    previous = now;
  }
}

}  // namespace QZ
