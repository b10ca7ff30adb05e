#pragma once
// The simulation's unit factors, used as written: metres and feet are not
// exact inverses of each other.

inline constexpr float kMetresToFeet = 3.28083f;
inline constexpr float kFeetToMetres = 0.3048f;
inline constexpr float kDegToRad = 0.017453293f;
inline constexpr double kRadToDeg = 57.29577791868204;
// Miles per hour to metres per second: 5280 x 0.3048 / 3600.
inline constexpr float kMphToMetresPerSecond = 5280.0f * 0.3048f / 3600.0f;
