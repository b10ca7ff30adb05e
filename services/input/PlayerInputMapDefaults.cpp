// The default bindings: the mouse of the interface (context 1), the general
// keys (2), the aircraft (3) and the views and targeting (4).

#include <span>

#include "platform/KeyCodes.h"
#include "services/input/InputCodes.h"
#include "services/input/PlayerActions.h"
#include "services/input/PlayerInputMap.h"
#include "services/input/RemapContexts.h"

namespace {

namespace vk = plat::vk;
using io::kFlagAlt, io::kFlagCtrl, io::kFlagShift;

enum class Use : uint8_t {
  Stored,     // bound through the map, shown on the controls screen
  NotStored,  // a remap entry through the map, not kept in it
  RemapOnly,  // an exact remap entry added directly
};

struct DefaultInput {
  uint32_t action;  // index
  uint32_t device;
  uint32_t flags;
  uint32_t modifiers;
  uint32_t key;
  Use use = Use::Stored;
};

constexpr uint32_t kReleased = io::kFlagReleased;
constexpr uint32_t kPressed = io::kFlagPressed;

constexpr DefaultInput up(uint32_t action, uint32_t key, uint32_t modifiers = 0,
                          Use use = Use::Stored) {
  return {action, io::kDeviceKeyboard, kReleased, modifiers, key, use};
}
constexpr DefaultInput down(uint32_t action, uint32_t key, uint32_t modifiers = 0) {
  return {action, io::kDeviceKeyboard, kPressed, modifiers, key};
}
constexpr DefaultInput mouse(uint32_t action, uint32_t code) {
  return {action, io::kDeviceMouse, 0, 0, code & 0xFFFF, Use::NotStored};
}
constexpr DefaultInput joystick(uint32_t action, uint32_t code) {
  return {action, io::kDeviceJoystick, 0, 0, code & 0xFFFF};
}
constexpr DefaultInput hat(uint32_t action, uint32_t code) {
  return {action, io::kDeviceHat, 0, 0, code & 0xFFFF};
}
// A hat direction with Ctrl, as the event comes: released flag, Ctrl and
// the keypad key of the direction.
constexpr DefaultInput hatWithCtrl(uint32_t action, uint32_t code, int keypadDigit) {
  return {action, code, kReleased | kFlagCtrl, 0, vk::numpad(keypadDigit), Use::RemapOnly};
}

// The keys that type these characters on the US layout.
constexpr uint32_t kCloseBracket = vk::Oem6;  // ]
constexpr uint32_t kOpenBracket = vk::Oem4;   // [
constexpr uint32_t kBackslash = vk::Oem5;     // '\'
constexpr uint32_t kSlash = vk::Oem2;
constexpr uint32_t kPeriod = vk::OemPeriod;
constexpr uint32_t kComma = vk::OemComma;

constexpr DefaultInput kContext1[] = {
    mouse(act::kPointerX, io::kMouseMoveX),
    mouse(act::kPointerY, io::kMouseMoveY),
    mouse(act::kLeftButtonDown, io::kMouseDown),
    mouse(act::kRightButtonDown, io::kMouseDown + 1),
    mouse(act::kLeftButtonUp, io::kMouseUp),
    mouse(act::kRightButtonUp, io::kMouseUp + 1),
    mouse(act::kLeftDoubleClick, io::kMouseDoubleClick),
    mouse(act::kRightDoubleClick, io::kMouseDoubleClick + 1),
    mouse(act::kLeftButtonHeld, io::kMouseHeld),
    mouse(act::kRightButtonHeld, io::kMouseHeld + 1),
};

constexpr DefaultInput kContext2[] = {
    up(act::kPause, vk::Pause),
    up(act::kPause, 'P'),
    up(act::kToggleSound, 'S'),
    up(act::kToggleAirshowSmoke, 'S', kFlagCtrl),
    up(act::kIncreaseTimeAcceleration, kCloseBracket),
    up(act::kDecreaseTimeAcceleration, kOpenBracket),
    up(act::kTimeAccelerationOff, kBackslash),
    down(act::kQuit, vk::Escape),
    up(act::kToggleChatConsole, 'C', kFlagShift),
    up(act::kToggleNameLabels, 'N', kFlagShift),
    up(act::kChatScrollPageBack, vk::numpad(9), kFlagShift, Use::NotStored),
    up(act::kChatScrollPageBack, vk::Prior, kFlagShift, Use::NotStored),
    up(act::kChatScrollPageForward, vk::numpad(3), kFlagShift, Use::NotStored),
    up(act::kChatScrollPageForward, vk::Next, kFlagShift, Use::NotStored),
    up(act::kChatScrollLineBack, vk::numpad(8), kFlagShift, Use::NotStored),
    up(act::kChatScrollLineBack, vk::Up, kFlagShift, Use::NotStored),
    up(act::kChatScrollLineForward, vk::numpad(2), kFlagShift, Use::NotStored),
    up(act::kChatScrollLineForward, vk::Down, kFlagShift, Use::NotStored),
    up(act::kChatActivate, vk::Back),
};

constexpr DefaultInput kContext3[] = {
    joystick(act::kAileronAxis, io::kJoystickAxis + 0),
    joystick(act::kElevatorAxis, io::kJoystickAxis + 1),
    joystick(act::kRudderAxis, io::kJoystickAxis + 3),
    joystick(act::kThrottleAxis, io::kJoystickAxis + 2),
    joystick(act::kFireGuns, io::kJoystickButton + 0),
    down(act::kFireGuns, vk::Space),
    joystick(act::kCeaseFireGuns, io::kJoystickButtonUp + 0),
    up(act::kCeaseFireGuns, vk::Space),
    joystick(act::kFireOrdnance, io::kJoystickButton + 2),
    up(act::kFireOrdnance, 'R'),
    down(act::kToggleEngine, vk::Tab),
    up(act::kCycleGuns, 'B'),
    up(act::kCycleOrdnance, 'W'),
    up(act::kJettisonStores, 'J', kFlagCtrl),
    up(act::kToggleTransparentCockpit, 'T', kFlagAlt),
    up(act::kToggleTransparentCockpit, 'I', kFlagAlt),
    up(act::kEject, 'J'),
    up(act::kDisengageAutopilot, 'A'),
    up(act::kFlyLevelAutopilot, 'A', kFlagShift),
    up(act::kNavigateAutopilot, 'A', kFlagAlt),
    up(act::kCombatAutopilot, 'A', kFlagCtrl),
    up(act::kThrottle10Percent, '1'),
    up(act::kThrottle10Percent + 1, '2'),
    up(act::kThrottle10Percent + 2, '3'),
    up(act::kThrottle10Percent + 3, '4'),
    up(act::kThrottle10Percent + 4, '5'),
    up(act::kThrottle10Percent + 5, '6'),
    up(act::kThrottle10Percent + 6, '7'),
    up(act::kThrottle10Percent + 7, '8'),
    up(act::kThrottle10Percent + 8, '9'),
    up(act::kFullThrottle, '0'),
    up(act::kDecreaseThrottle, vk::Subtract),
    up(act::kIncreaseThrottle, vk::Add),
    // The blank key is the guns'; the rudder's three keys lie side by side:
    // "," left, "." centre, "/" right.
    up(act::kRudderLeft, kComma),
    down(act::kRudderLeft, kComma),
    up(act::kRudderRight, kSlash),
    down(act::kRudderRight, kSlash),
    up(act::kCentreRudder, kPeriod),
    down(act::kCentreRudder, kPeriod),
    up(act::kElevatorUp, vk::Up),
    down(act::kElevatorUp, vk::Up),
    up(act::kElevatorDown, vk::Down),
    down(act::kElevatorDown, vk::Down),
    up(act::kAileronsLeft, vk::Left),
    down(act::kAileronsLeft, vk::Left),
    up(act::kAileronsRight, vk::Right),
    down(act::kAileronsRight, vk::Right),
    up(act::kIncrementElevatorTrim, kCloseBracket, kFlagShift),
    up(act::kDecrementElevatorTrim, kOpenBracket, kFlagShift),
    up(act::kIncrementAileronTrim, kOpenBracket, kFlagCtrl),
    up(act::kDecrementAileronTrim, kCloseBracket, kFlagCtrl),
    up(act::kIncrementRudderTrim, kCloseBracket, kFlagAlt),
    up(act::kDecrementRudderTrim, kOpenBracket, kFlagAlt),
    up(act::kToggleFrameRateCounter, 'F', kFlagAlt),
    up(act::kToggleLandingGear, 'G'),
    up(act::kToggleFlaps, 'F', kFlagShift),
    up(act::kToggleDiveBrakes, 'D', kFlagCtrl),
    up(act::kTakeScreenshot, vk::Snapshot),
};

// The original table also bound the tracking cockpit, the slewable view, the
// next enemy and the dogfight target (0x4D, 0x4E, 0x5A, 0x58) to buttons of a
// fourth device class that no device produces; as a third binding that
// replaced the key and the joystick button, leaving the four actions dead.
// Those bindings are left out.
constexpr DefaultInput kContext4[] = {
    up(act::kCockpitMode, vk::function(1)),
    up(act::kCockpitMode, vk::numpad(8)),
    up(act::kTrackingCockpitMode, vk::function(2)),
    joystick(act::kTrackingCockpitMode, io::kJoystickButton + 6),
    up(act::kExternalSlewableMode, vk::function(3)),
    joystick(act::kExternalSlewableMode, io::kJoystickButton + 7),
    up(act::kExternalFixedMode, vk::function(4)),
    up(act::kExternalChaseMode, vk::function(5)),
    up(act::kExternalDelayedChaseMode, vk::function(6)),
    up(act::kFlyByMode, vk::function(7)),
    up(act::kTargetMode, vk::function(8)),
    hat(act::kLookUp, io::kHatUp),
    joystick(act::kLookUp, io::kJoystickButtonUp + 3),
    hat(act::kLookForwardRight, io::kHatUpRight),
    up(act::kLookForwardRight, vk::numpad(9)),
    hat(act::kLookRight, io::kHatRight),
    up(act::kLookRight, vk::numpad(6)),
    hat(act::kLookBackRight, io::kHatDownRight),
    up(act::kLookBackRight, vk::numpad(3)),
    hat(act::kLookBack, io::kHatDown),
    up(act::kLookBack, vk::numpad(2)),
    hat(act::kLookBackLeft, io::kHatDownLeft),
    up(act::kLookBackLeft, vk::numpad(1)),
    hat(act::kLookLeft, io::kHatLeft),
    up(act::kLookLeft, vk::numpad(4)),
    hat(act::kLookForwardLeft, io::kHatUpLeft),
    up(act::kLookForwardLeft, vk::numpad(7)),
    hat(act::kHatCentredLook, io::kHatCentred),
    up(act::kLookUpForward, vk::numpad(8), kFlagCtrl),
    hatWithCtrl(act::kLookUpForward, io::kHatUp, 8),
    up(act::kLookUpForwardRight, vk::numpad(9), kFlagCtrl),
    hatWithCtrl(act::kLookUpForwardRight, io::kHatUpRight, 9),
    up(act::kLookUpRight, vk::numpad(6), kFlagCtrl),
    hatWithCtrl(act::kLookUpRight, io::kHatRight, 6),
    up(act::kLookUpBackRight, vk::numpad(3), kFlagCtrl),
    hatWithCtrl(act::kLookUpBackRight, io::kHatDownRight, 3),
    up(act::kLookUpBack, vk::numpad(2), kFlagCtrl),
    hatWithCtrl(act::kLookUpBack, io::kHatDown, 2),
    up(act::kLookUpBackLeft, vk::numpad(1), kFlagCtrl),
    hatWithCtrl(act::kLookUpBackLeft, io::kHatDownLeft, 1),
    up(act::kLookUpLeft, vk::numpad(4), kFlagCtrl),
    hatWithCtrl(act::kLookUpLeft, io::kHatLeft, 4),
    up(act::kLookUpForwardLeft, vk::numpad(7), kFlagCtrl),
    hatWithCtrl(act::kLookUpForwardLeft, io::kHatUpLeft, 7),
    up(act::kLookStraightUp, vk::numpad(5)),
    up(act::kTargetNextEntity, 'N'),
    up(act::kTargetNextFlightMember, 'M'),
    up(act::kTargetNextFriendly, 'F'),
    up(act::kTargetNextEnemy, 'E'),
    joystick(act::kTargetNextEnemy, io::kJoystickButton + 4),
    up(act::kTargetDogfight, 'D'),
    joystick(act::kTargetDogfight, io::kJoystickButton + 5),
    up(act::kPickDogfightTarget, 'D', kFlagShift),
    up(act::kTargetThreat, 'T'),
    up(act::kTargetLandmark, 'L'),
    up(act::kTargetNextObject, 'O'),
    up(act::kZoomOut, 'Z'),
    down(act::kZoomOut, 'Z'),
    up(act::kZoomIn, 'X'),
    down(act::kZoomIn, 'X'),
    up(act::kStopRotatingView, vk::Return),
    joystick(act::kStopRotatingView, io::kJoystickButtonUp + 1),
    down(act::kRotateView, vk::Return),
    joystick(act::kRotateView, io::kJoystickButton + 1),
    up(act::kEndGlance, vk::Divide),
    down(act::kGlance, vk::Divide),
    up(act::kUnusedHomeKeyView, vk::Home),
    down(act::kUnusedEndKeyView, vk::End),
};

// The contexts the map fills with player actions.
constexpr uint32_t kMapContexts[] = {1, 2, 3, 4};

void bindAll(PlayerInputMap& map, uint32_t context, std::span<const DefaultInput> inputs) {
  evBeginContext(context);
  for (const DefaultInput& input : inputs) {
    const uint32_t id = io::gameEvent(input.action);
    if (input.use == Use::RemapOnly)
      evMapKeyEvent(input.device, input.flags, input.key, id, false);
    else
      map.MapEventTo(input.device, input.flags, input.modifiers, input.key, id,
                     input.use == Use::Stored, false);
  }
  evEndContext();
}

}  // namespace

void PlayerInputMap::ResetDefaultMappings() {
  // Each context 1 to 14 exists afterwards. The entries the map made before
  // are removed first (by their full game ids), so that binding the
  // defaults again does not add them a second time.
  for (uint32_t context = 1; context <= 14; ++context) {
    evBeginContext(context);
    evEndContext();
  }
  for (uint32_t context : kMapContexts) {
    evBeginContext(context);
    for (uint32_t index = 0; index < kActionCount; ++index) evUnmapGameEvent(io::gameEvent(index));
    evEndContext();
  }
  clearBindings();

  bindAll(*this, 1, kContext1);
  evBeginContext(9);
  evMapEntryOnce({io::kKeyDown, io::kTypedKey, 0, 0, false});
  evMapEntryOnce({0x01005010, io::kTypedKey, 0, 0, false});
  evEndContext();
  bindAll(*this, 2, kContext2);
  bindAll(*this, 14, {});
  bindAll(*this, 3, kContext3);
  bindAll(*this, 4, kContext4);
}
