#pragma once
// A timer on game time, which advances once per frame and stands still while
// the game is paused, so a timer keeps its meaning across a pause.

class SimTimer {
 public:
  SimTimer() = default;  // expired at game time 0
  explicit SimTimer(float seconds) { arm(seconds); }

  void arm(float seconds) { expiry_ = now_ + seconds; }
  void start(float seconds) {
    startTime_ = now_;
    duration_ = seconds;
    arm(seconds);
  }
  bool isExpired() const { return now_ >= expiry_; }
  float elapsed() const { return now_ - startTime_; }
  float getDuration() const { return duration_; }

  static float now() { return now_; }
  static void advance(float dt) { now_ += dt; }
  static void resetClock() { now_ = 0.0f; }  // a new program run; tests

 private:
  float expiry_ = 0.0f;
  float startTime_ = 0.0f;
  float duration_ = 0.0f;
  static inline float now_ = 0.0f;
};
