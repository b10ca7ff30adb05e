#pragma once
// The figures the camera's commands and its placement share.

namespace view {

inline constexpr float kSlewHeading = 7.5f, kSlewPitch = 6.0f;  // across the viewed entity
inline constexpr float kFlyByRangeFeet = 660.0f;                // at zoom 1
inline constexpr float kTrackHeadingLimit = 155.0f;             // either side, degrees
inline constexpr float kOrbitElevation = 30.0f;                 // degrees

}  // namespace view
