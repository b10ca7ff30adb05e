#include "services/input/DefaultRemaps.h"

#include "platform/KeyCodes.h"
#include "services/input/InputCodes.h"
#include "services/input/PlayerInputMap.h"
#include "services/input/RemapContexts.h"

namespace {

namespace vk = plat::vk;

constexpr uint32_t kUp = io::kFlagReleased;
constexpr uint32_t kShiftUp = io::kFlagReleased | io::kFlagShift;
constexpr uint32_t kAltUp = io::kFlagReleased | io::kFlagAlt;
constexpr uint32_t kDown = io::kFlagPressed;

constexpr uint32_t ui(uint32_t n) { return io::gameEvent(n); }

void keyUp(uint32_t key, uint32_t id, uint32_t flags = kUp) {
  evMapEntryOnce({io::kKeyUp, id, flags, key, true});
}
void keyDown(uint32_t key, uint32_t id) { evMapEntryOnce({io::kKeyDown, id, kDown, key, true}); }
void keyDownAndUp(uint32_t key, uint32_t id) {
  keyDown(key, id);
  keyUp(key, id);
}
void device(uint32_t code, uint32_t id) { evMapEntryOnce({code, id, 0, 0, false}); }

}  // namespace

uint32_t evZoomKeyForLanguage(uint32_t primaryLanguage) {
  if (primaryLanguage == 7) return 'Y';
  if (primaryLanguage == 12) return 'W';
  return 'Z';
}

void evBuildDefaultRemaps(uint32_t primaryLanguage) {
  gPlayerInputMap().ResetDefaultMappings();

  evBeginContext(6);
  keyUp(vk::Tab, ui(0x500));
  keyUp(vk::Tab, ui(0x501), kShiftUp);
  evEndContext();

  evBeginContext(8);
  device(io::kKeyDown, ui(0x50F));
  keyUp(vk::function(1), ui(0x018));
  keyUp(vk::function(1), ui(0x503), kShiftUp);
  for (int n = 2; n <= 12; ++n) keyUp(vk::function(n), ui(0x504 + static_cast<uint32_t>(n) - 2));
  keyUp(vk::Subtract, ui(0x12C), kAltUp);
  keyUp('M', ui(0x12C), kAltUp);
  device(io::kMouseHeld, ui(0x008));
  device(io::kMouseHeld + 1, ui(0x009));
  evEndContext();

  evBeginContext(11);
  keyUp(vk::numpad(9), ui(0x526));
  keyUp(vk::Prior, ui(0x526));
  keyUp(vk::numpad(3), ui(0x527));
  keyUp(vk::Next, ui(0x527));
  keyDownAndUp(vk::Left, ui(0x524));
  keyDownAndUp(vk::Right, ui(0x525));
  keyDownAndUp(vk::Up, ui(0x522));
  keyDownAndUp(vk::Down, ui(0x523));
  keyUp(vk::Home, ui(0x52A));
  keyUp(vk::numpad(7), ui(0x52A));
  keyUp(vk::End, ui(0x52B));
  keyUp(vk::numpad(1), ui(0x52B));
  device(io::kJoystickAxis + 0, ui(0x529));
  device(io::kJoystickAxis + 1, ui(0x528));
  device(io::kJoystickButton + 1, ui(0x526));
  device(io::kJoystickButton + 0, ui(0x527));
  keyDownAndUp(evZoomKeyForLanguage(primaryLanguage), ui(0x52C));
  keyDownAndUp('X', ui(0x52D));
  evEndContext();

  evBeginContext(9);
  device(io::kKeyDown, ui(0x50F));
  evEndContext();

  evBeginContext(5);
  device(io::kJoystickAxis + 0, ui(0x062));
  device(io::kJoystickAxis + 1, ui(0x063));
  evEndContext();

  evBeginContext(14);
  evEndContext();

  evBeginContext(10);
  device(io::kMouseMoveX, ui(0x000));
  device(io::kMouseMoveY, ui(0x001));
  device(io::kMouseDown, ui(0x004));
  device(io::kMouseDown + 1, ui(0x005));
  device(io::kMouseUp, ui(0x002));
  device(io::kMouseUp + 1, ui(0x003));
  device(io::kMouseDoubleClick, ui(0x006));
  device(io::kMouseDoubleClick + 1, ui(0x007));
  keyUp(vk::Escape, ui(0x518));
  keyUp('Q', ui(0x518));
  keyUp('P', ui(0x519));
  keyUp(vk::Add, ui(0x51A));
  keyUp(vk::Subtract, ui(0x51B));
  keyUp(vk::Return, ui(0x51C));
  keyUp(vk::Space, ui(0x51D));
  for (int n = 1; n <= 8; ++n) keyUp(vk::function(n), ui(0x510 + static_cast<uint32_t>(n) - 1));
  evEndContext();
}
