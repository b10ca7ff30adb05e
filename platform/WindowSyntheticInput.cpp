#include "platform/WindowSyntheticInput.h"

#include "platform/KeyCodes.h"
#include "platform/Video.h"
#include "platform/WindowInternal.h"

#include <SDL2/SDL.h>

namespace plat {

namespace {

uint32_t sdlIdOf(WindowHandle window) {
  auto* sdl = static_cast<SDL_Window*>(sdlWindowOf(window));
  return sdl ? SDL_GetWindowID(sdl) : 0;
}

bool push(SDL_Event& event) {
  if (!videoStarted()) return false;
  event.common.timestamp = SDL_GetTicks();
  return SDL_PushEvent(&event) == 1;
}

}  // namespace

bool injectKey(WindowHandle window, uint32_t virtualKey, bool down, bool repeat, bool extended) {
  uint32_t id = sdlIdOf(window);
  int scancode = sdlScancodeFromVirtualKey(virtualKey, extended);
  if (!id || !scancode) return false;
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = id;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
  event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
  return push(event);
}

bool injectMouseMove(WindowHandle window, int x, int y) {
  uint32_t id = sdlIdOf(window);
  if (!id) return false;
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = id;
  event.motion.x = x;
  event.motion.y = y;
  return push(event);
}

bool injectMouseButton(WindowHandle window, int button, bool down, int x, int y, int clicks) {
  uint32_t id = sdlIdOf(window);
  static constexpr Uint8 kButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
  if (!id || button < 0 || button > 2) return false;
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = id;
  event.button.button = kButtons[button];
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = static_cast<Uint8>(clicks);
  event.button.x = x;
  event.button.y = y;
  return push(event);
}

bool injectMouseWheel(WindowHandle window, int notches) {
  uint32_t id = sdlIdOf(window);
  if (!id) return false;
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.windowID = id;
  event.wheel.y = notches;
  event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  return push(event);
}

bool injectWindowEvent(WindowHandle window, WindowEvent kind, int data1, int data2) {
  uint32_t id = sdlIdOf(window);
  if (!id) return false;
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = id;
  event.window.data1 = data1;
  event.window.data2 = data2;
  switch (kind) {
    case WindowEvent::Close: event.window.event = SDL_WINDOWEVENT_CLOSE; break;
    case WindowEvent::FocusGained: event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED; break;
    case WindowEvent::FocusLost: event.window.event = SDL_WINDOWEVENT_FOCUS_LOST; break;
    case WindowEvent::Exposed: event.window.event = SDL_WINDOWEVENT_EXPOSED; break;
    case WindowEvent::Minimized: event.window.event = SDL_WINDOWEVENT_MINIMIZED; break;
    case WindowEvent::Maximized: event.window.event = SDL_WINDOWEVENT_MAXIMIZED; break;
    case WindowEvent::Restored: event.window.event = SDL_WINDOWEVENT_RESTORED; break;
    case WindowEvent::Moved: event.window.event = SDL_WINDOWEVENT_MOVED; break;
    case WindowEvent::Resized: event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED; break;
  }
  return push(event);
}

bool injectDisplayChange() {
  SDL_Event event{};
  event.type = SDL_DISPLAYEVENT;
  event.display.display = 0;
  event.display.event = SDL_DISPLAYEVENT_ORIENTATION;
  return push(event);
}

bool injectQuitRequest() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  return push(event);
}

}  // namespace plat
