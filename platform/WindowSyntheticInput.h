#pragma once
// Input made by the program itself: SDL events pushed into SDL's queue, so
// they reach windows the way the user's own input does (the same
// translation into messages). For tests, demos and recorded input.

#include "platform/Window.h"

#include <cstdint>

namespace plat {

// A key of a top-level window's keyboard; `extended` picks the right-hand
// Ctrl and Alt and the keypad Enter.
bool injectKey(WindowHandle window, uint32_t virtualKey, bool down, bool repeat = false,
               bool extended = false);
// The mouse at a client point of a top-level window.
bool injectMouseMove(WindowHandle window, int x, int y);
// Button 0 left, 1 right, 2 middle; `clicks` 2 for the second press of a double click.
bool injectMouseButton(WindowHandle window, int button, bool down, int x, int y, int clicks = 1);
bool injectMouseWheel(WindowHandle window, int notches);

enum class WindowEvent {
  Close,
  FocusGained,
  FocusLost,
  Exposed,
  Minimized,
  Maximized,
  Restored,
  Moved,
  Resized
};
// What the window system reports about a top-level window; Moved and Resized
// take the new position or client size.
bool injectWindowEvent(WindowHandle window, WindowEvent kind, int data1 = 0, int data2 = 0);
// The display's mode changed.
bool injectDisplayChange();
// An interrupt or termination request, as the signals give.
bool injectQuitRequest();

}  // namespace plat
