#pragma once
// The program's one message queue. Posted messages wait in order; SDL's
// events (window, keyboard, mouse, display) are turned into posted messages
// whenever the queue is looked at. A message is taken in this order: posted
// messages, then the quit message, then paint messages of invalid windows,
// then due timers. Sent messages call the procedure at once, so a procedure
// may run a nested loop of its own (a modal loop) and messages sent from
// inside it are handled inside it.
//
// postMessage may be called from any thread; everything else runs on the
// thread that started video.

#include "platform/Window.h"

#include <cstdint>

namespace plat {

struct Message {
  WindowHandle window;  // null for a thread message and the quit message
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
  uint32_t time = 0;  // the clock (platform/Clock.h) when it was queued
};

enum class PeekMode { Keep, Remove };

// Queues a message for a window (null: a thread message, which dispatch
// hands to no procedure). False when the window does not exist.
bool postMessage(WindowHandle window, uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);

// Calls the window's procedure now and returns its answer; 0 when there is
// no such window.
intptr_t sendMessage(WindowHandle window, uint32_t message, uintptr_t wParam = 0,
                     intptr_t lParam = 0);

// The quit message (msg::Quit, wParam the exit code) is taken once nothing
// posted waits; it passes every filter.
void postQuitMessage(int exitCode);

// Looks for a message for `filter` and its children (null: any, with thread
// messages), with a number from `first` to `last` (both 0: any).
bool peekMessage(Message& out, WindowHandle filter = kNoWindow, uint32_t first = 0,
                 uint32_t last = 0, PeekMode mode = PeekMode::Remove);

// Waits for a message and takes it; false when it is the quit message.
bool getMessage(Message& out, WindowHandle filter = kNoWindow, uint32_t first = 0,
                uint32_t last = 0);

// Waits until a message may be waiting, the time is up or a termination
// signal came (platform/TerminationSignal.h); true when one waits.
bool waitMessage(uint32_t timeoutMs);

// Hands a message to its window's procedure (a timer message with a callback
// to the callback) and returns the answer; 0 for thread messages.
intptr_t dispatchMessage(const Message& message);

// For a key-down message of a key that gives a character with the current
// key state, posts msg::Char (msg::SysChar for a system key) to the same
// window. True when it posted one.
bool translateMessage(const Message& message);

// The time of the message taken last.
uint32_t messageTime();

// Turns the SDL events waiting into messages (the peek functions do it).
void pumpEvents();

// Empties the queue and forgets a quit request.
void discardMessages();

}  // namespace plat
