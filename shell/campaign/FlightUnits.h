#pragma once
// Heights and distances the planner's altitude and timing rules share.

#include <cstdint>

namespace campaign::flight {

inline constexpr float kMetresPerFoot = 0.3048f;
inline constexpr float kSafeHeight = 914.4f;      // 3000 ft above the ground
inline constexpr float kAboveSeaLevel = 1828.8f;  // 6000 ft: from here heights count from sea level
inline constexpr float kRoundUp = 303.8f;         // just under 1000 ft
inline constexpr float kTargetRunIn = 1609.344f;  // one mile
inline constexpr uint32_t kMaxRouteSteps = 10000;  // a damaged chain must not hold a walk

}  // namespace campaign::flight
