// The default bindings: the mouse of the interface (context 1), the general
// keys (2), the aircraft (3) and the views and targeting (4).

#include <span>

#include "app/input/InputCodes.h"
#include "app/input/PlayerInputMap.h"
#include "app/input/RemapContexts.h"
#include "platform/KeyCodes.h"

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
constexpr uint32_t kBlank = vk::Space;
constexpr uint32_t kSlash = vk::Oem2;
constexpr uint32_t kPeriod = vk::OemPeriod;

constexpr DefaultInput kContext1[] = {
    mouse(0x00, io::kMouseMoveX),       mouse(0x01, io::kMouseMoveY),
    mouse(0x04, io::kMouseDown),        mouse(0x05, io::kMouseDown + 1),
    mouse(0x02, io::kMouseUp),          mouse(0x03, io::kMouseUp + 1),
    mouse(0x06, io::kMouseDoubleClick), mouse(0x07, io::kMouseDoubleClick + 1),
    mouse(0x08, io::kMouseHeld),        mouse(0x09, io::kMouseHeld + 1),
};

constexpr DefaultInput kContext2[] = {
    up(0x0C, vk::Pause),
    up(0x0C, 'P'),
    up(0x0D, 'S'),
    up(0x98, 'S', kFlagCtrl),
    up(0x0E, kCloseBracket),
    up(0x0F, kOpenBracket),
    up(0x11, kBackslash),
    down(0x0B, vk::Escape),
    up(0x105, 'C', kFlagShift),
    up(0x108, 'N', kFlagShift),
    up(0x14, vk::numpad(9), kFlagShift, Use::NotStored),
    up(0x14, vk::Prior, kFlagShift, Use::NotStored),
    up(0x15, vk::numpad(3), kFlagShift, Use::NotStored),
    up(0x15, vk::Next, kFlagShift, Use::NotStored),
    up(0x16, vk::numpad(8), kFlagShift, Use::NotStored),
    up(0x16, vk::Up, kFlagShift, Use::NotStored),
    up(0x17, vk::numpad(2), kFlagShift, Use::NotStored),
    up(0x17, vk::Down, kFlagShift, Use::NotStored),
    up(0x12, vk::Back),
};

constexpr DefaultInput kContext3[] = {
    joystick(0x1B, io::kJoystickAxis + 0),
    joystick(0x1C, io::kJoystickAxis + 1),
    joystick(0x1D, io::kJoystickAxis + 3),
    joystick(0x1E, io::kJoystickAxis + 2),
    joystick(0x22, io::kJoystickButton + 0),
    down(0x22, vk::Space),
    joystick(0x23, io::kJoystickButtonUp + 0),
    up(0x23, vk::Space),
    joystick(0x25, io::kJoystickButton + 2),
    up(0x25, 'R'),
    down(0x21, vk::Tab),
    up(0x2B, 'B'),
    up(0x24, 'W'),
    up(0x143, 'J', kFlagCtrl),
    up(0x2C, 'T', kFlagAlt),
    up(0x2C, 'I', kFlagAlt),
    up(0x26, 'J'),
    up(0x27, 'A'),
    up(0x28, 'A', kFlagShift),
    up(0x29, 'A', kFlagAlt),
    up(0x2A, 'A', kFlagCtrl),
    up(0x70, '1'),
    up(0x71, '2'),
    up(0x72, '3'),
    up(0x73, '4'),
    up(0x74, '5'),
    up(0x75, '6'),
    up(0x76, '7'),
    up(0x77, '8'),
    up(0x78, '9'),
    up(0x79, '0'),
    up(0x7A, vk::Subtract),
    up(0x7B, vk::Add),
    up(0x88, kBlank),
    down(0x88, kBlank),
    up(0x89, kSlash),
    down(0x89, kSlash),
    up(0x8A, kPeriod),
    down(0x8A, kPeriod),
    up(0x8B, vk::Up),
    down(0x8B, vk::Up),
    up(0x8C, vk::Down),
    down(0x8C, vk::Down),
    up(0x8D, vk::Left),
    down(0x8D, vk::Left),
    up(0x8E, vk::Right),
    down(0x8E, vk::Right),
    up(0x13F, kCloseBracket, kFlagShift),
    up(0x140, kOpenBracket, kFlagShift),
    up(0x13D, kOpenBracket, kFlagCtrl),
    up(0x13E, kCloseBracket, kFlagCtrl),
    up(0x141, kCloseBracket, kFlagAlt),
    up(0x142, kOpenBracket, kFlagAlt),
    up(0x10, 'F', kFlagAlt),
    up(0x13A, 'G'),
    up(0x13B, 'F', kFlagShift),
    up(0x13C, 'D', kFlagCtrl),
    up(0x1A, vk::Snapshot),
};

// The original table also bound 0x4D, 0x4E, 0x5A and 0x58 to buttons of a
// fourth device class that no device produces; as a third binding that
// replaced the key and the joystick button, leaving the four actions dead.
// Those bindings are left out.
constexpr DefaultInput kContext4[] = {
    up(0x32, vk::function(1)),
    up(0x32, vk::numpad(8)),
    up(0x4D, vk::function(2)),
    joystick(0x4D, io::kJoystickButton + 6),
    up(0x4E, vk::function(3)),
    joystick(0x4E, io::kJoystickButton + 7),
    up(0x4F, vk::function(4)),
    up(0x50, vk::function(5)),
    up(0x51, vk::function(6)),
    up(0x52, vk::function(7)),
    up(0x53, vk::function(8)),
    hat(0x3A, io::kHatUp),
    joystick(0x3A, io::kJoystickButtonUp + 3),
    hat(0x37, io::kHatUpRight),
    up(0x37, vk::numpad(9)),
    hat(0x36, io::kHatRight),
    up(0x36, vk::numpad(6)),
    hat(0x38, io::kHatDownRight),
    up(0x38, vk::numpad(3)),
    hat(0x39, io::kHatDown),
    up(0x39, vk::numpad(2)),
    hat(0x35, io::kHatDownLeft),
    up(0x35, vk::numpad(1)),
    hat(0x33, io::kHatLeft),
    up(0x33, vk::numpad(4)),
    hat(0x34, io::kHatUpLeft),
    up(0x34, vk::numpad(7)),
    hat(0x46, io::kHatCentred),
    up(0x3D, vk::numpad(8), kFlagCtrl),
    hatWithCtrl(0x3D, io::kHatUp, 8),
    up(0x3E, vk::numpad(9), kFlagCtrl),
    hatWithCtrl(0x3E, io::kHatUpRight, 9),
    up(0x3F, vk::numpad(6), kFlagCtrl),
    hatWithCtrl(0x3F, io::kHatRight, 6),
    up(0x40, vk::numpad(3), kFlagCtrl),
    hatWithCtrl(0x40, io::kHatDownRight, 3),
    up(0x41, vk::numpad(2), kFlagCtrl),
    hatWithCtrl(0x41, io::kHatDown, 2),
    up(0x42, vk::numpad(1), kFlagCtrl),
    hatWithCtrl(0x42, io::kHatDownLeft, 1),
    up(0x43, vk::numpad(4), kFlagCtrl),
    hatWithCtrl(0x43, io::kHatLeft, 4),
    up(0x44, vk::numpad(7), kFlagCtrl),
    hatWithCtrl(0x44, io::kHatUpLeft, 7),
    up(0x45, vk::numpad(5)),
    up(0x55, 'N'),
    up(0x56, 'M'),
    up(0x57, 'F'),
    up(0x5A, 'E'),
    joystick(0x5A, io::kJoystickButton + 4),
    up(0x58, 'D'),
    joystick(0x58, io::kJoystickButton + 5),
    up(0x5D, 'D', kFlagShift),
    up(0x59, 'T'),
    up(0x5B, 'L'),
    up(0x5C, 'O'),
    up(0x5F, 'Z'),
    down(0x5F, 'Z'),
    up(0x5E, 'X'),
    down(0x5E, 'X'),
    up(0x61, vk::Return),
    joystick(0x61, io::kJoystickButtonUp + 1),
    down(0x60, vk::Return),
    joystick(0x60, io::kJoystickButton + 1),
    up(0x6B, vk::Divide),
    down(0x6A, vk::Divide),
    up(0x6D, vk::Home),
    down(0x6C, vk::End),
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
