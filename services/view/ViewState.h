#pragma once
// The program-wide record of the current camera view. The camera controller
// writes the view id, the eye offset and the eye rotation; the cockpit reads
// them; the network state sender reads the heading; the preferences store the
// view mode. Angles are in degrees and kept in [0, 360).

#include "Core/code/Point.h"

#include <cstdint>

class ViewState {
 public:
  // The first field (value0), read by nothing.
  float getUnusedLeadingValue() const { return unusedLeadingValue_; }
  float setUnusedLeadingValue(float v) { return unusedLeadingValue_ = v; }

  float getHeading() const { return heading_; }
  float setHeading(float degrees) { return heading_ = wrapDegrees(degrees); }
  // The second and third view angles (angle2, angle3), read by nothing.
  float getUnusedSecondAngle() const { return unusedSecondAngle_; }
  float setUnusedSecondAngle(float degrees) { return unusedSecondAngle_ = wrapDegrees(degrees); }
  float getUnusedThirdAngle() const { return unusedThirdAngle_; }
  float setUnusedThirdAngle(float degrees) { return unusedThirdAngle_ = wrapDegrees(degrees); }

  // value4 to value9, by number 4 to 9 (other numbers read 0 and store
  // nothing), read by nothing.
  float getUnusedValue(int n) const;
  float setUnusedValue(int n, float v);

  const Point3F* getEyeOffset() const { return &eyeOffset_; }
  void setEyeOffset(float x, float y, float z) { eyeOffset_ = {x, y, z}; }
  const Point3F* getEyeRotation() const { return &eyeRotation_; }
  void setEyeRotation(float x, float y, float z) { eyeRotation_ = {x, y, z}; }
  // point3, read by nothing.
  const Point3F* getUnusedPoint() const { return &unusedPoint_; }
  void setUnusedPoint(float x, float y, float z) { unusedPoint_ = {x, y, z}; }

  void getRange(uint32_t* word, float* value) const {
    *word = rangeWord_;
    *value = rangeValue_;
  }
  void setRange(uint32_t word, float value) {
    rangeWord_ = word;
    rangeValue_ = value;
  }

  // The words at 88 and 108 (word88, word108), read by nothing.
  uint32_t getUnusedWordBeforeViewId() const { return unusedWordBeforeViewId_; }
  uint32_t setUnusedWordBeforeViewId(uint32_t v) { return unusedWordBeforeViewId_ = v; }

  uint32_t getViewId() const { return viewId_; }
  uint32_t setViewId(uint32_t id) { return viewId_ = id; }

  // Slot 0 or 1 (another index reads 0 and stores nothing).
  uint32_t getSlot(int index) const;
  uint32_t setSlot(int index, uint32_t v);

  // 1 or 2; anything else stores 1.
  uint32_t getViewMode() const { return viewMode_; }
  uint32_t setViewMode(uint32_t mode) { return viewMode_ = (mode >= 1 && mode < 3) ? mode : 1; }

  uint32_t getUnusedTrailingWord() const { return unusedTrailingWord_; }
  uint32_t setUnusedTrailingWord(uint32_t v) { return unusedTrailingWord_ = v; }

  // The remainder of degrees / 360 (sign of the argument), plus 360 when negative.
  static float wrapDegrees(float degrees);

 private:
  float unusedLeadingValue_ = 0;
  float heading_ = 0;
  float unusedSecondAngle_ = 0;
  float unusedThirdAngle_ = 0;
  float unusedValues4to9_[6] = {};
  Point3F eyeOffset_{0, 0, 0};
  Point3F eyeRotation_{0, 0, 0};
  Point3F unusedPoint_{0, 0, 0};
  uint32_t rangeWord_ = 0;
  float rangeValue_ = -40.0f;
  uint32_t unusedWordBeforeViewId_ = 0;
  uint32_t viewId_ = 0;
  uint32_t slots_[2] = {};
  uint32_t viewMode_ = 1;
  uint32_t unusedTrailingWord_ = 0;
};

// The one view state of the program.
ViewState& viewState();
