#include <algorithm>
#include <cmath>

#include "shapes/model/Shape.h"

namespace QZ {

void Shape::Sequence::wrapPosition(float* position, int32_t* passes) const {
  const float p = *position;
  *passes = 0;
  if (p >= 0.0f && p <= 1.0f) return;
  if (cyclic) {
    const float whole = std::floor(p);
    *position = p - whole;
    *passes = whole < -1e9f ? -1000000000 : whole > 1e9f ? 1000000000 : int32_t(whole);
  } else {
    *position = p < 0.0f ? 0.0f : 1.0f;
  }
}

Shape::FrameTrigger::FrameTrigger(float at, uint32_t v, bool forward) : position(at), value(v) {
  if (!forward) position = at == 0.0f ? -0.001f : -at;
}

QuatF Shape::Transform::getRotation() const {
  constexpr float decode = 1.0f / kRotationScale;
  return QuatF(x * decode, y * decode, z * decode, w * decode);
}

TMat3F Shape::Transform::getMatrix() const {
  TMat3F m;
  m.identity();
  getRotation().makeMatrix(&m);
  m.translation = translation;
  m.flags = TMat3F::HasRotation | TMat3F::HasTranslation;
  return m;
}

TMat3F Shape::nodeDefaultWorld(int32_t node) const {
  const Node& n = *nodes.at(node);
  TMat3F local;
  if (n.defaultTransform >= 0 && n.defaultTransform < transforms.count())
    local = transforms.at(n.defaultTransform)->getMatrix();
  else
    local.identity();
  if (n.parent < 0) return local;
  TMat3F world;
  mulMatrix(local, nodeDefaultWorld(n.parent), world);
  return world;
}

int16_t Shape::Transform::encodeComponent(float component) {
  if (std::isnan(component)) return 0;
  return int16_t(std::clamp(component, -1.0f, 1.0f) * kRotationScale);
}

void Shape::Transform::setRotation(const QuatF& q) {
  x = encodeComponent(q.x);
  y = encodeComponent(q.y);
  z = encodeComponent(q.z);
  w = encodeComponent(q.w);
}

const Shape::Keyframe* Shape::findKeyframe(float position, int32_t firstKey, int32_t keyCount,
                                           int32_t sequence) const {
  const Keyframe* found = nullptr;
  for (int32_t i = firstKey; i < firstKey + keyCount; ++i) {
    if (keyframes.at(i)->position > position) break;
    found = keyframes.at(i);
  }
  if (found != nullptr || keyCount <= 0) return found;
  return sequences.at(sequence)->cyclic ? keyframes.at(firstKey + keyCount - 1)
                                        : keyframes.at(firstKey);
}

const Shape::Keyframe* Shape::SubSequence::findKeyframe(const Shape& shape, float position) const {
  return shape.findKeyframe(position, firstKey, keyCount, sequence);
}

void Shape::SubSequence::findKeyframePair(const Shape& shape, float p, int32_t* first,
                                          int32_t* second, float* fraction, bool* visible) const {
  const int32_t f = firstKey, n = keyCount, e = f + n;
  auto pos = [&](int32_t i) { return shape.keyframes.at(i)->position; };
  int32_t lo = f - 1, hi = e;
  // The first probe, kept inside the track for a position outside 0..1.
  const float probe = (float(n) - 0.01f) * p + float(f);
  int32_t g = probe >= float(f) ? (probe < float(e) ? int32_t(probe) : e - 1) : f;
  if (g == e) --g;
  while (lo + 1 < hi) {
    const float at = pos(g);
    if (at <= p + 0.001f) lo = g;
    if (at >= p - 0.001f) hi = g;
    if (!(at <= p + 0.001f) && !(at >= p - 0.001f)) lo = g;  // not a number: still move on
    g = (lo + hi) >> 1;
  }
  float t = 0.0f;
  if (shape.sequences.at(sequence)->cyclic) {
    float span, distance;
    if (lo < f) {
      lo = e - 1;
      span = pos(hi) - pos(e - 1) + 1.0f;
      distance = p + 1.0f - pos(e - 1);
    } else if (hi == e) {
      hi = f;
      span = pos(f) + 1.0f - pos(lo);
      distance = p - pos(lo);
    } else {
      span = pos(hi) - pos(lo);
      distance = p - pos(lo);
    }
    if (lo == hi) {
      t = 0.0f;
    } else if (span * span < 1e-12f) {
      t = distance * distance < 1e-12f ? 0.0f : 1.0f;
    } else {
      t = distance / span;
    }
  } else if (lo < f) {
    lo = f;
  } else if (hi == e) {
    hi = e - 1;
    t = 1.0f;
  } else if (lo != hi && pos(hi) - pos(lo) != 0.0f) {
    t = (p - pos(lo)) / (pos(hi) - pos(lo));
  }
  *first = lo;
  *second = hi;
  *fraction = t;
  if (visible) *visible = (shape.keyframes.at(lo)->flags & Keyframe::kVisible) != 0;
}

void Shape::interpolateTransform(const Keyframe& a, const Keyframe& b, float t,
                                 Transform* out) const {
  const Transform& from = *transforms.at(a.key);
  const Transform& to = *transforms.at(b.key);
  QuatF q;
  q.interpolate(from.getRotation(), to.getRotation(), t);
  out->setRotation(q);
  out->translation = Point3F(from.translation.x * (1 - t) + to.translation.x * t,
                             from.translation.y * (1 - t) + to.translation.y * t,
                             from.translation.z * (1 - t) + to.translation.z * t);
}

void Shape::interpolateKeyframes(const Keyframe& a, const Keyframe& b, float t, TMat3F* out) const {
  const Transform& from = *transforms.at(a.key);
  const Transform& to = *transforms.at(b.key);
  QuatF q;
  q.interpolate(from.getRotation(), to.getRotation(), t);
  q.makeMatrix(out);
  out->translation = Point3F(from.translation.x * (1 - t) + to.translation.x * t,
                             from.translation.y * (1 - t) + to.translation.y * t,
                             from.translation.z * (1 - t) + to.translation.z * t);
  out->flags |= TMat3F::HasTranslation;
}

}  // namespace QZ
