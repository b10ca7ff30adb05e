#pragma once
// A flight's frame time: the real milliseconds since the last frame, held
// within 10 and 250 so that a stall never makes one step longer than a
// quarter of a second; nothing while the game is paused.

#include <cstdint>

constexpr uint32_t kShortestFrameMs = 10;
constexpr uint32_t kLongestFrameMs = 250;

float frameSeconds(uint32_t elapsedMs, bool paused);

// The average of the last 20 frame lengths, for the overlay's frame rate;
// it starts as if every one had taken 0.1 s.
class FrameAverage {
 public:
  static constexpr int kFrames = 20;
  float add(uint32_t elapsedMs);  // returns the new average, seconds
  float average() const { return sum_ * (1.0f / kFrames); }

 private:
  float ring_[kFrames] = {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f,
                          0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f};
  float sum_ = 2.0f;
  int next_ = 0;
};
