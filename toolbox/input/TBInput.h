#pragma once
// Mouse and keyboard input as the toolkit reads it: the window procedures
// hand every mouse and key message to TBInput::HandleMessage, which keeps the
// latest state, and once a frame TBInput::Poll latches it into the frame
// state that hotspots and buttons read. Positions are in the coordinates of
// the buffer under the mouse.

#include <cstdint>

#include "platform/Window.h"

class TBBuffer;

// Bits of a button's frame state.
inline constexpr uint32_t kTBButtonDown = 0x1;
inline constexpr uint32_t kTBButtonWentDown = 0x2;
inline constexpr uint32_t kTBButtonDoubleClicked = 0x4;
inline constexpr uint32_t kTBButtonHeld = 0x8;  // already down at an earlier poll
// Either of these means a click of this frame.
inline constexpr uint32_t kTBButtonPressed = kTBButtonWentDown | kTBButtonDoubleClicked;

// Modifier bits.
inline constexpr uint32_t kTBModCtrl = 0x1;
inline constexpr uint32_t kTBModAlt = 0x2;
inline constexpr uint32_t kTBModShift = 0x4;
inline constexpr uint32_t kTBModRightAlt = 0x8;
inline constexpr uint32_t kTBModRepeat = 0x10;  // the last key message was an auto-repeat

// A mouse move that the toolkit made itself, after moving the pointer.
inline constexpr uintptr_t kTBSyntheticMouseMove = 0x8000;

enum TBMouseButton { kTBLeft = 0, kTBRight = 1, kTBMiddle = 2 };

struct TBInputFrame {
  int32_t mouseX = 0, mouseY = 0;
  TBBuffer* mouseBuffer = nullptr;  // null: the mouse is over no buffer
  uint32_t time = 0;
  uint32_t buttons[3] = {};
  bool click = false;
  int32_t clickX = 0, clickY = 0;
  TBBuffer* clickBuffer = nullptr;
  uint32_t clickTime = 0;
  uint32_t key = 0;        // virtual key of the last key-down since the last poll
  uint32_t character = 0;  // of the last character message since the last poll
  uint32_t modifiers = 0;
  bool anyInput = false;
};

namespace TBInput {
// Records one window message; never consumes it.
void HandleMessage(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Latches the latest state into the frame state.
void Poll();
// The frame state (the keyboard options of TBHotspot::HandleKey also write it).
TBInputFrame& Frame();
// The latest mouse position and buffer, as the handler recorded them.
void LatestMouse(int32_t* x, int32_t* y, TBBuffer** buffer);
// Whether the message is one that HandleMessage records (mouse, non-client
// mouse and key messages).
bool IsInputMessage(uint32_t message);
// Back to the state at load (tests).
void Reset();
}  // namespace TBInput

// Every stored position that refers to the buffer (the frame's and the latest
// mouse and click positions) goes back to screen coordinates and loses the
// buffer: the buffer is going away.
void TBReleaseCursorOwner(TBBuffer* buffer);

// The window whose client area a buffer shows (null for none).
plat::WindowHandle TBWindowOfBuffer(const TBBuffer* buffer);
