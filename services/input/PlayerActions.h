#pragma once
// The player's actions by index: the game event of an action is
// io::gameEvent(index). The names are the controls screen's where it shows
// the action; the others say what the flight, the views or the chat do with it.

#include <cstdint>

namespace act {

// The interface's pointer (never stored in the map).
inline constexpr uint32_t kPointerX = 0x00;
inline constexpr uint32_t kPointerY = 0x01;
inline constexpr uint32_t kLeftButtonUp = 0x02;
inline constexpr uint32_t kRightButtonUp = 0x03;
inline constexpr uint32_t kLeftButtonDown = 0x04;
inline constexpr uint32_t kRightButtonDown = 0x05;
inline constexpr uint32_t kLeftDoubleClick = 0x06;
inline constexpr uint32_t kRightDoubleClick = 0x07;
inline constexpr uint32_t kLeftButtonHeld = 0x08;
inline constexpr uint32_t kRightButtonHeld = 0x09;

// The game.
inline constexpr uint32_t kQuit = 0x0B;
inline constexpr uint32_t kPause = 0x0C;
inline constexpr uint32_t kToggleSound = 0x0D;
inline constexpr uint32_t kIncreaseTimeAcceleration = 0x0E;
inline constexpr uint32_t kDecreaseTimeAcceleration = 0x0F;
inline constexpr uint32_t kToggleFrameRateCounter = 0x10;
inline constexpr uint32_t kTimeAccelerationOff = 0x11;
inline constexpr uint32_t kHelp = 0x18;
inline constexpr uint32_t kDamageDialog = 0x19;
inline constexpr uint32_t kTakeScreenshot = 0x1A;
inline constexpr uint32_t kRedrawCockpit = 0x2E;
inline constexpr uint32_t kSecondOverlay = 0x139;
inline constexpr uint32_t kUnusedToggle = 0x12C;  // flips a preference nothing reads
inline constexpr uint32_t kToggleWindowed = 0x502;
inline constexpr uint32_t kToggleAirshowSmoke = 0x98;

// The multiplayer chat and its console.
inline constexpr uint32_t kChatActivate = 0x12;
inline constexpr uint32_t kChatScrollPageBack = 0x14;     // a console's height back
inline constexpr uint32_t kChatScrollPageForward = 0x15;  // a console's height forward
inline constexpr uint32_t kChatScrollLineBack = 0x16;
inline constexpr uint32_t kChatScrollLineForward = 0x17;
inline constexpr uint32_t kToggleChatConsole = 0x105;
inline constexpr uint32_t kToggleNameLabels = 0x108;

// The aircraft's controls.
inline constexpr uint32_t kAileronAxis = 0x1B;
inline constexpr uint32_t kElevatorAxis = 0x1C;
inline constexpr uint32_t kRudderAxis = 0x1D;
inline constexpr uint32_t kThrottleAxis = 0x1E;
inline constexpr uint32_t kEngineOn = 0x1F;
inline constexpr uint32_t kEngineOff = 0x20;
inline constexpr uint32_t kToggleEngine = 0x21;
inline constexpr uint32_t kFireGuns = 0x22;
inline constexpr uint32_t kCeaseFireGuns = 0x23;
inline constexpr uint32_t kCycleOrdnance = 0x24;
inline constexpr uint32_t kFireOrdnance = 0x25;
inline constexpr uint32_t kEject = 0x26;
inline constexpr uint32_t kDisengageAutopilot = 0x27;
inline constexpr uint32_t kFlyLevelAutopilot = 0x28;
inline constexpr uint32_t kNavigateAutopilot = 0x29;
inline constexpr uint32_t kCombatAutopilot = 0x2A;
inline constexpr uint32_t kCycleGuns = 0x2B;
inline constexpr uint32_t kToggleTransparentCockpit = 0x2C;
inline constexpr uint32_t kThrottle10Percent = 0x70;  // to 90 percent at 0x78
inline constexpr uint32_t kFullThrottle = 0x79;
inline constexpr uint32_t kDecreaseThrottle = 0x7A;
inline constexpr uint32_t kIncreaseThrottle = 0x7B;
inline constexpr uint32_t kRudderLeft = 0x88;
inline constexpr uint32_t kRudderRight = 0x89;
inline constexpr uint32_t kCentreRudder = 0x8A;
inline constexpr uint32_t kElevatorUp = 0x8B;
inline constexpr uint32_t kElevatorDown = 0x8C;
inline constexpr uint32_t kAileronsLeft = 0x8D;
inline constexpr uint32_t kAileronsRight = 0x8E;
inline constexpr uint32_t kRequestLanding = 0x109;
inline constexpr uint32_t kRequestLandingAgain = 0x10A;  // a second binding of the same request
inline constexpr uint32_t kReverse = 0x10B;
inline constexpr uint32_t kClimbBump = 0x10C;
inline constexpr uint32_t kToggleLandingGear = 0x13A;
inline constexpr uint32_t kToggleFlaps = 0x13B;
inline constexpr uint32_t kToggleDiveBrakes = 0x13C;
inline constexpr uint32_t kIncrementAileronTrim = 0x13D;
inline constexpr uint32_t kDecrementAileronTrim = 0x13E;
inline constexpr uint32_t kIncrementElevatorTrim = 0x13F;
inline constexpr uint32_t kDecrementElevatorTrim = 0x140;
inline constexpr uint32_t kIncrementRudderTrim = 0x141;
inline constexpr uint32_t kDecrementRudderTrim = 0x142;
inline constexpr uint32_t kJettisonStores = 0x143;

// The observer's camera, in a multiplayer game watched from outside.
inline constexpr uint32_t kObserverAxisX = 0x10F;
inline constexpr uint32_t kObserverAxisY = 0x110;
inline constexpr uint32_t kObserverWheel = 0x111;
inline constexpr uint32_t kObserverLeftDown = 0x113;
inline constexpr uint32_t kObserverLeftUp = 0x114;
inline constexpr uint32_t kObserverRightDown = 0x115;
inline constexpr uint32_t kObserverRightUp = 0x116;
inline constexpr uint32_t kObserverCockpitSwap = 0x126;
inline constexpr uint32_t kObserverReattach = 0x127;
inline constexpr uint32_t kObserverWatchCurrent = 0x12A;
inline constexpr uint32_t kObserverWatchNext = 0x12B;

// The views, from the first to the last that the camera binds.
inline constexpr uint32_t kFirstViewAction = 0x31;
inline constexpr uint32_t kLastViewAction = 0x6F;

// The views: the cockpit's looks (heading, and pitch for the "up" ones).
inline constexpr uint32_t kCockpitMode = 0x32;  // also the look forward
inline constexpr uint32_t kLookLeft = 0x33;
inline constexpr uint32_t kLookForwardLeft = 0x34;
inline constexpr uint32_t kLookBackLeft = 0x35;
inline constexpr uint32_t kLookRight = 0x36;
inline constexpr uint32_t kLookForwardRight = 0x37;
inline constexpr uint32_t kLookBackRight = 0x38;
inline constexpr uint32_t kLookBack = 0x39;
inline constexpr uint32_t kLookUp = 0x3A;
inline constexpr uint32_t kLookUpForward = 0x3D;
inline constexpr uint32_t kLookUpForwardRight = 0x3E;
inline constexpr uint32_t kLookUpRight = 0x3F;
inline constexpr uint32_t kLookUpBackRight = 0x40;
inline constexpr uint32_t kLookUpBack = 0x41;
inline constexpr uint32_t kLookUpBackLeft = 0x42;
inline constexpr uint32_t kLookUpLeft = 0x43;
inline constexpr uint32_t kLookUpForwardLeft = 0x44;
inline constexpr uint32_t kLookStraightUp = 0x45;
inline constexpr uint32_t kHatCentredLook = 0x46;  // taken as the look up

// The views: the camera's modes, targets and zoom.
inline constexpr uint32_t kTrackingCockpitMode = 0x4D;
inline constexpr uint32_t kExternalSlewableMode = 0x4E;
inline constexpr uint32_t kExternalFixedMode = 0x4F;
inline constexpr uint32_t kExternalChaseMode = 0x50;
inline constexpr uint32_t kExternalDelayedChaseMode = 0x51;
inline constexpr uint32_t kFlyByMode = 0x52;
inline constexpr uint32_t kTargetMode = 0x53;
inline constexpr uint32_t kTargetNextEntity = 0x55;
inline constexpr uint32_t kTargetNextFlightMember = 0x56;
inline constexpr uint32_t kTargetNextFriendly = 0x57;
inline constexpr uint32_t kTargetDogfight = 0x58;
inline constexpr uint32_t kTargetThreat = 0x59;
inline constexpr uint32_t kTargetNextEnemy = 0x5A;
inline constexpr uint32_t kTargetLandmark = 0x5B;
inline constexpr uint32_t kTargetNextObject = 0x5C;
inline constexpr uint32_t kPickDogfightTarget = 0x5D;
inline constexpr uint32_t kZoomIn = 0x5E;
inline constexpr uint32_t kZoomOut = 0x5F;
inline constexpr uint32_t kRotateView = 0x60;
inline constexpr uint32_t kStopRotatingView = 0x61;
inline constexpr uint32_t kGlance = 0x6A;
inline constexpr uint32_t kEndGlance = 0x6B;
inline constexpr uint32_t kUnusedEndKeyView = 0x6C;   // bound to End, no effect
inline constexpr uint32_t kUnusedHomeKeyView = 0x6D;  // bound to Home, no effect
inline constexpr uint32_t kViewDownWithState = 0x6E;  // the view after the player is down

}  // namespace act
