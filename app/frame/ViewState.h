#pragma once
// The program-wide record of the current camera view. The camera controller
// writes the view id, the eye offset and the eye rotation; the cockpit reads
// them; the network state sender reads the heading; the preferences store the
// view mode. Angles are in degrees and kept in [0, 360).

#include "Core/code/Point.h"

#include <cstdint>

class ViewState {
 public:
  float getValue0() const { return value0_; }
  float setValue0(float v) { return value0_ = v; }

  float getHeading() const { return heading_; }
  float setHeading(float degrees) { return heading_ = wrapDegrees(degrees); }
  float getAngle2() const { return angle2_; }
  float setAngle2(float degrees) { return angle2_ = wrapDegrees(degrees); }
  float getAngle3() const { return angle3_; }
  float setAngle3(float degrees) { return angle3_ = wrapDegrees(degrees); }

  // value4 to value9, by number 4 to 9 (other numbers read 0 and store nothing).
  float getValue(int n) const;
  float setValue(int n, float v);

  const Point3F* getEyeOffset() const { return &eyeOffset_; }
  void setEyeOffset(float x, float y, float z) { eyeOffset_ = {x, y, z}; }
  const Point3F* getEyeRotation() const { return &eyeRotation_; }
  void setEyeRotation(float x, float y, float z) { eyeRotation_ = {x, y, z}; }
  const Point3F* getPoint3() const { return &point3_; }
  void setPoint3(float x, float y, float z) { point3_ = {x, y, z}; }

  void getRange(uint32_t* word, float* value) const {
    *word = rangeWord_;
    *value = rangeValue_;
  }
  void setRange(uint32_t word, float value) {
    rangeWord_ = word;
    rangeValue_ = value;
  }

  uint32_t getWord88() const { return word88_; }
  uint32_t setWord88(uint32_t v) { return word88_ = v; }

  uint32_t getViewId() const { return viewId_; }
  uint32_t setViewId(uint32_t id) { return viewId_ = id; }

  // Slot 0 or 1 (another index reads 0 and stores nothing).
  uint32_t getSlot(int index) const;
  uint32_t setSlot(int index, uint32_t v);

  // 1 or 2; anything else stores 1.
  uint32_t getViewMode() const { return viewMode_; }
  uint32_t setViewMode(uint32_t mode) { return viewMode_ = (mode >= 1 && mode < 3) ? mode : 1; }

  uint32_t getWord108() const { return word108_; }
  uint32_t setWord108(uint32_t v) { return word108_ = v; }

  // The remainder of degrees / 360 (sign of the argument), plus 360 when negative.
  static float wrapDegrees(float degrees);

 private:
  float value0_ = 0;
  float heading_ = 0;
  float angle2_ = 0;
  float angle3_ = 0;
  float values4to9_[6] = {};
  Point3F eyeOffset_{0, 0, 0};
  Point3F eyeRotation_{0, 0, 0};
  Point3F point3_{0, 0, 0};
  uint32_t rangeWord_ = 0;
  float rangeValue_ = -40.0f;
  uint32_t word88_ = 0;
  uint32_t viewId_ = 0;
  uint32_t slots_[2] = {};
  uint32_t viewMode_ = 1;
  uint32_t word108_ = 0;
};

// The one view state of the program.
ViewState& viewState();
