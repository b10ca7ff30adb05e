#pragma once
// The synthesiser's building blocks: a repeatable noise, second-order
// filters, and the loop and level finishing every sound goes through.

#include <cmath>
#include <cstdint>
#include <vector>

namespace sfx {

inline constexpr int kRate = 22050;
inline constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

inline int samplesFor(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// A fixed noise source: each sound seeds its own, so the files come out the
// same every build and no two sounds share their noise.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
  double next() {  // -1 to 1
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
  }
  double unit() { return 0.5 * (next() + 1.0); }  // 0 to 1

 private:
  uint32_t state_;
};

// A second-order section (the audio cookbook's forms).
class Biquad {
 public:
  static Biquad lowPass(double hz, double q) { return make(hz, q, Kind::Low); }
  static Biquad highPass(double hz, double q) { return make(hz, q, Kind::High); }
  static Biquad bandPass(double hz, double q) { return make(hz, q, Kind::Band); }
  double operator()(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
  }

 private:
  enum class Kind { Low, High, Band };
  static Biquad make(double hz, double q, Kind kind) {
    const double w = 2 * kPi * std::min(hz, kRate * 0.45) / kRate, alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w), a0 = 1 + alpha;
    Biquad f;
    switch (kind) {
      case Kind::Low: f.b0_ = f.b2_ = (1 - c) / 2 / a0, f.b1_ = (1 - c) / a0; break;
      case Kind::High: f.b0_ = f.b2_ = (1 + c) / 2 / a0, f.b1_ = -(1 + c) / a0; break;
      case Kind::Band: f.b0_ = alpha / a0, f.b1_ = 0, f.b2_ = -alpha / a0; break;
    }
    f.a1_ = -2 * c / a0;
    f.a2_ = (1 - alpha) / a0;
    return f;
  }
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A sound rendered `tail` seconds longer than its loop, folded back onto its
// start: whatever repeats with the loop's length joins without a seam, and
// the rest (noise, filter ringing) crosses over smoothly.
inline Samples foldLoop(const Samples& longer, int loopLength) {
  Samples out(longer.begin(), longer.begin() + loopLength);
  const int tail = static_cast<int>(longer.size()) - loopLength;
  for (int i = 0; i < tail; ++i) {
    const double w = static_cast<double>(i) / tail;  // 0 at the seam: all the tail
    out[i] = w * longer[i] + (1 - w) * longer[loopLength + i];
  }
  return out;
}

// Short fades at both ends of a one-shot, so that it starts and ends at rest.
inline void fadeEnds(Samples& s, double inSeconds, double outSeconds) {
  const int in = samplesFor(inSeconds), out = samplesFor(outSeconds),
            n = static_cast<int>(s.size());
  for (int i = 0; i < in && i < n; ++i) s[i] *= static_cast<double>(i) / in;
  for (int i = 0; i < out && i < n; ++i) s[n - 1 - i] *= static_cast<double>(i) / out;
}

// Rounds off the loudest moments, as a recording of them would (by
// `drive`; 1 barely): a blast's first crack no longer sets its whole level.
inline void saturate(Samples& s, double drive) {
  double most = 0;
  for (double v : s) most = std::max(most, std::fabs(v));
  if (most <= 0) return;
  for (double& v : s) v = std::tanh(drive * v / most);
}

// Scales the sound so that its largest sample is `peak` of full scale.
inline void normalise(Samples& s, double peak) {
  double most = 0;
  for (double v : s) most = std::max(most, std::fabs(v));
  if (most <= 0) return;
  for (double& v : s) v *= peak / most;
}

}  // namespace sfx
