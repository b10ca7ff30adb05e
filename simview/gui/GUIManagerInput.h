#pragma once
// The input actions the GUI manager is bound to, and its input context.

#include <cstdint>

namespace guiaction {
inline constexpr uint32_t kPointerX = 0xFF100000;
inline constexpr uint32_t kPointerY = 0xFF100001;
inline constexpr uint32_t kLeftUp = 0xFF100002;
inline constexpr uint32_t kRightUp = 0xFF100003;
inline constexpr uint32_t kLeftDown = 0xFF100004;
inline constexpr uint32_t kRightDown = 0xFF100005;
inline constexpr uint32_t kLeftDouble = 0xFF100006;
inline constexpr uint32_t kRightDouble = 0xFF100007;
inline constexpr uint32_t kLeftDrag = 0xFF100008;
inline constexpr uint32_t kRightDrag = 0xFF100009;
inline constexpr uint32_t kTypedKey = 0xFF10050F;
inline constexpr uint32_t kGuiContext = 1;
inline constexpr uint32_t kEditContext = 9;  // typed keys reach the GUI while it is active
// Modifier bit of a key event that the GUI passes on as bit 31 of the key code.
inline constexpr uint32_t kKeyModifierBit = 0x10;
inline constexpr uint32_t kKeyModifierMark = 0x80000000u;
}  // namespace guiaction

// Where the pointer's fractions of the display are turned into pixels: the
// display's size (tests may set another).
void guiSetPointerArea(int32_t width, int32_t height);  // 0, 0: the display's
