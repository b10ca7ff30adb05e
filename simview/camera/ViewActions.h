#pragma once
// The camera's view actions as the game events it receives, and the remap
// contexts it switches. The controls screen's actions keep their names of
// services/input/PlayerActions.h; the others are named by what the camera does.

#include <cstdint>

#include "services/input/InputCodes.h"
#include "services/input/PlayerActions.h"

namespace view {

constexpr uint32_t action(uint32_t index) { return io::gameEvent(index); }

inline constexpr uint32_t kBackToCockpit = action(0x31);  // the last cockpit look again
inline constexpr uint32_t kCockpitFront = action(act::kCockpitMode);
inline constexpr uint32_t kLookUp = action(act::kLookUp);
inline constexpr uint32_t kLookDown = action(0x3B);
inline constexpr uint32_t kPlainFrontLook = action(0x3C);  // a toggle; observer mode sends it
inline constexpr uint32_t kLookStraightUp = action(act::kLookStraightUp);
inline constexpr uint32_t kHatCentredLook = action(act::kHatCentredLook);
inline constexpr uint32_t kFirstIgnored = action(0x47);
inline constexpr uint32_t kLastIgnored = action(0x4C);
inline constexpr uint32_t kTracking = action(act::kTrackingCockpitMode);
inline constexpr uint32_t kSlewable = action(act::kExternalSlewableMode);
inline constexpr uint32_t kFixed = action(act::kExternalFixedMode);
inline constexpr uint32_t kChase = action(act::kExternalChaseMode);
inline constexpr uint32_t kDelayedChase = action(act::kExternalDelayedChaseMode);
inline constexpr uint32_t kFlyBy = action(act::kFlyByMode);
inline constexpr uint32_t kTargetMode = action(act::kTargetMode);
inline constexpr uint32_t kObserverExternal = action(0x54);  // the viewed entity at its offsets
// Target cycles: the selector is the action less this base (1 to 9).
inline constexpr uint32_t kTargetCycleBase = action(0x54);
inline constexpr uint32_t kTargetNextEntity = action(act::kTargetNextEntity);
inline constexpr uint32_t kTargetNextFlightMember = action(act::kTargetNextFlightMember);
inline constexpr uint32_t kLastTargetCycle = action(act::kPickDogfightTarget);
inline constexpr uint32_t kZoomIn = action(act::kZoomIn);
inline constexpr uint32_t kZoomOut = action(act::kZoomOut);
inline constexpr uint32_t kRotateView = action(act::kRotateView);
inline constexpr uint32_t kStopRotatingView = action(act::kStopRotatingView);
inline constexpr uint32_t kTurnAxisHorizontal = action(0x62);
inline constexpr uint32_t kTurnAxisVertical = action(0x63);
inline constexpr uint32_t kFreeLookOn = action(0x64);
inline constexpr uint32_t kFreeLookOff = action(0x65);
inline constexpr uint32_t kTurnLeft = action(0x66);   // heading falls
inline constexpr uint32_t kTurnRight = action(0x67);  // heading rises
inline constexpr uint32_t kTurnUp = action(0x68);     // pitch rises
inline constexpr uint32_t kTurnDown = action(0x69);   // pitch falls
inline constexpr uint32_t kGlance = action(act::kGlance);
inline constexpr uint32_t kEndGlance = action(act::kEndGlance);
inline constexpr uint32_t kUnusedEndKey = action(act::kUnusedEndKeyView);
inline constexpr uint32_t kUnusedHomeKey = action(act::kUnusedHomeKeyView);
inline constexpr uint32_t kOrbit = action(0x6E);
inline constexpr uint32_t kNextLandmark = action(0x6F);

inline constexpr uint32_t kViewContext = 4;      // the view bindings
inline constexpr uint32_t kFreeLookContext = 5;  // the turning bindings of free look
inline constexpr uint32_t kSubsystemContext = 14;

}  // namespace view
