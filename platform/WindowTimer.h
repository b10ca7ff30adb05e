#pragma once
// Timers: a due timer gives one msg::Timer (wParam its id, lParam its
// callback) when nothing else waits in the queue; dispatching it calls the
// callback when there is one, else the window's procedure. A timer that was
// due several times while the program was busy still gives one message.
// Timers belong to the thread of the windows.

#include "platform/Window.h"

#include <cstdint>

namespace plat {

using TimerProc = void (*)(WindowHandle window, uint32_t message, uintptr_t id, uint32_t time);

// With a window: starts (or restarts) its timer `id` (not 0) and returns id.
// Without a window: a new timer whose id is returned; `id` naming an
// existing window-less timer restarts that one. 0 on failure.
uintptr_t setTimer(WindowHandle window, uintptr_t id, uint32_t intervalMs,
                   TimerProc callback = nullptr);
bool killTimer(WindowHandle window, uintptr_t id);

}  // namespace plat
