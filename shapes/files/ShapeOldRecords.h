#pragma once
// The record forms of shape files before version 8 and their conversion to the current records.

#include <cstdint>
#include <vector>

#include "shapes/model/Shape.h"

namespace QZ::oldShape {

// Record sizes of file version v.
uint32_t nodeSize(uint32_t v);
uint32_t sequenceSize(uint32_t v);
uint32_t subSequenceSize(uint32_t v);
uint32_t keyframeSize(uint32_t v);
uint32_t transformSize(uint32_t v);
uint32_t objectSize(uint32_t v);
uint32_t transitionSize(uint32_t v);

// Each converts `bytes` (count records of version v) into `out`; false when the heap fails.
bool convertKeyframes(const std::vector<uint8_t>& bytes, uint32_t v, Vector<Shape::Keyframe>& out);
bool convertSequences(const std::vector<uint8_t>& bytes, uint32_t v, Vector<Shape::Sequence>& out);
bool convertTransforms(const std::vector<uint8_t>& bytes, uint32_t v,
                       Vector<Shape::Transform>& out);
bool convertNodes(const std::vector<uint8_t>& bytes, Vector<Shape::Node>& out);
bool convertSubSequences(const std::vector<uint8_t>& bytes, Vector<Shape::SubSequence>& out);
bool convertObjects(const std::vector<uint8_t>& bytes, Vector<Shape::Object>& out);
bool convertTransitions(const std::vector<uint8_t>& bytes, uint32_t v,
                        Vector<Shape::Transition>& out);

}  // namespace QZ::oldShape
