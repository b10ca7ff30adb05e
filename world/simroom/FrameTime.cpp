#include "world/simroom/FrameTime.h"

#include <algorithm>

float frameSeconds(uint32_t elapsedMs, bool paused) {
  if (paused) return 0.0f;
  return float(std::clamp(elapsedMs, kShortestFrameMs, kLongestFrameMs)) * 0.001f;
}

float FrameAverage::add(uint32_t elapsedMs) {
  const float seconds = float(std::max(elapsedMs, kShortestFrameMs)) * 0.001f;
  sum_ += seconds - ring_[next_];
  ring_[next_] = seconds;
  next_ = (next_ + 1) % kFrames;
  return average();
}
