#pragma once
// The input actions the GUI manager is bound to, and its input context.

#include <cstdint>
#include "services/input/InputCodes.h"
#include "services/input/PlayerActions.h"

namespace guiaction {
inline constexpr uint32_t kPointerX = io::gameEvent(act::kPointerX);
inline constexpr uint32_t kPointerY = io::gameEvent(act::kPointerY);
inline constexpr uint32_t kLeftUp = io::gameEvent(act::kLeftButtonUp);
inline constexpr uint32_t kRightUp = io::gameEvent(act::kRightButtonUp);
inline constexpr uint32_t kLeftDown = io::gameEvent(act::kLeftButtonDown);
inline constexpr uint32_t kRightDown = io::gameEvent(act::kRightButtonDown);
inline constexpr uint32_t kLeftDouble = io::gameEvent(act::kLeftDoubleClick);
inline constexpr uint32_t kRightDouble = io::gameEvent(act::kRightDoubleClick);
inline constexpr uint32_t kLeftDrag = io::gameEvent(act::kLeftButtonHeld);
inline constexpr uint32_t kRightDrag = io::gameEvent(act::kRightButtonHeld);
inline constexpr uint32_t kTypedKey = io::kTypedKey;
inline constexpr uint32_t kGuiContext = 1;
inline constexpr uint32_t kEditContext = 9;  // typed keys reach the GUI while it is active
// Modifier bit of a key event that the GUI passes on as bit 31 of the key code.
inline constexpr uint32_t kKeyModifierBit = 0x10;
inline constexpr uint32_t kKeyModifierMark = 0x80000000u;
}  // namespace guiaction

// Where the pointer's fractions of the display are turned into pixels: the
// display's size (tests may set another).
void guiSetPointerArea(int32_t width, int32_t height);  // 0, 0: the display's
