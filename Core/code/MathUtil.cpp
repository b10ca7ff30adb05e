#include "Core/code/MathUtil.h"

#include <array>

float wrapAngle(float a) {
  float r = std::fmod(a, m2PiF);
  if (r < 0.0f) r += m2PiF;
  // A tiny negative remainder plus 2 pi rounds to 2 pi itself, which is outside the range.
  if (r >= m2PiF) r = 0.0f;
  return r;
}

double wrapAngleD(double a) {
  double r = std::fmod(a, m2PiD);
  if (r < 0.0) r += m2PiD;
  if (r >= m2PiD) r = 0.0;
  return r;
}

namespace {

// A quarter wave of cosine: round(16384 * cos(k * pi / 2048)) for k = 0..1024.
const std::array<uint16_t, 1025>& quarterCosineTable() {
  static const std::array<uint16_t, 1025> table = [] {
    std::array<uint16_t, 1025> t{};
    for (int k = 0; k <= 1024; k++)
      t[k] = uint16_t(std::lround(16384.0 * std::cos(k * mPiD / 2048.0)));
    return t;
  }();
  return table;
}

}  // namespace

int32_t fixedCos(int32_t angle) {
  const auto& table = quarterCosineTable();
  int32_t a = int16_t(uint16_t(angle & 0xFFFF));
  int32_t i = (a >> 4) + ((a >> 3) & 1);  // a / 16, halves rounded upward
  if (i < 0) i = -i;
  int32_t value = i < 1024 ? table[i] : -int32_t(table[2048 - i]);
  return value * 4;
}
