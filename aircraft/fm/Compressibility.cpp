#include "aircraft/fm/Compressibility.h"

#include <cmath>

namespace {

constexpr double kBlendStart = 0.9;
constexpr double kBlendEnd = 1.0099;
constexpr double kSupersonic = 1.054;
// 1 / sqrt(1 - 0.9^2) / (1.0099 - 0.9): rule one's value at 0.9 spread over the blend.
constexpr double kSubsonicBlend = 20.874949;
// 3.003003003 / (1.0099 - 0.9): the transonic plateau reached at the blend's end.
constexpr double kTransonicBlend = 27.324868;
constexpr double kTransonicPlateau = 3.003003003;

// The last subsonic factor and its Mach number; NaN matches nothing.
double cachedMach = std::nan("");
double cachedFactor = 1.0;

}  // namespace

double machCorrectedCoefficient(double coefficient, double mach, double angleDegrees) {
  const double angle = angleDegrees * 0.017453292;
  const double wave = 4.0 * angle * angle;
  if (mach < kBlendStart) {
    if (mach != cachedMach) {
      cachedMach = mach;
      cachedFactor = 1.0 / std::sqrt(1.0 - mach * mach);
    }
    return coefficient * cachedFactor;
  }
  if (mach < kBlendEnd) {
    return coefficient * (kBlendEnd - mach) * kSubsonicBlend +
           (mach - kBlendStart) * wave * kTransonicBlend;
  }
  if (mach < kSupersonic) return wave * kTransonicPlateau;
  return wave / std::sqrt(mach * mach - 1.0);
}
