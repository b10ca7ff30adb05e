#pragma once
// What the boost or manifold pressure gauge reads. At a steady engine speed
// an engine's power follows its charge's pressure, so the gauge shows the
// engine model's power as a pressure: the rating's at full military
// throttle, in proportion to the throttle, held by the supercharger up to
// the critical altitude and falling with the air above it, never below an
// idling engine's. A stopped engine's manifold holds the outside air.

namespace cockpit {

// Absolute, in atmospheres; the model's own air above the critical altitude.
inline constexpr float kRatedManifoldAta = 1.3f;  // the era's combat rating, as the DB 601's
inline constexpr float kIdlingManifoldAta = 0.4f;

float manifoldPressure(float throttlePercent, float altitudeFeet, float criticalAltitudeFeet,
                       bool running);

}  // namespace cockpit
