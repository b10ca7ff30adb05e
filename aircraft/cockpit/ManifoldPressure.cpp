#include "aircraft/cockpit/ManifoldPressure.h"

#include <algorithm>

#include "aircraft/fm/AirDensity.h"

namespace cockpit {

float manifoldPressure(float throttlePercent, float altitudeFeet, float criticalAltitudeFeet,
                       bool running) {
  if (!running) return airDensityRatio(DensityUnit::Ratio, std::max(0.0f, altitudeFeet));
  const float held =
      airDensityRatio(DensityUnit::Ratio, std::max(0.0f, altitudeFeet - criticalAltitudeFeet));
  return std::max(kIdlingManifoldAta, kRatedManifoldAta * throttlePercent * 0.01f * held);
}

}  // namespace cockpit
