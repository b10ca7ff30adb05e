// Hit-testing of the windows that size by their own borders: the window
// system asks at each press, the window's procedure answers as for any
// other msg::NcHitTest.

#include "platform/MessageQueue.h"
#include "platform/Window.h"
#include "platform/WindowInternal.h"

#include <SDL2/SDL.h>

namespace plat {

namespace {

SDL_HitTestResult sdlResultOf(intptr_t result) {
  switch (result) {
    case hit::Caption: return SDL_HITTEST_DRAGGABLE;
    case hit::Left: return SDL_HITTEST_RESIZE_LEFT;
    case hit::Right: return SDL_HITTEST_RESIZE_RIGHT;
    case hit::Top: return SDL_HITTEST_RESIZE_TOP;
    case hit::TopLeft: return SDL_HITTEST_RESIZE_TOPLEFT;
    case hit::TopRight: return SDL_HITTEST_RESIZE_TOPRIGHT;
    case hit::Bottom: return SDL_HITTEST_RESIZE_BOTTOM;
    case hit::BottomLeft: return SDL_HITTEST_RESIZE_BOTTOMLEFT;
    case hit::Size:
    case hit::BottomRight: return SDL_HITTEST_RESIZE_BOTTOMRIGHT;
    default: return SDL_HITTEST_NORMAL;
  }
}

// The window system's question, a point of the client area.
SDL_HitTestResult askWindow(SDL_Window*, const SDL_Point* area, void* data) {
  const WindowHandle window{uint32_t(reinterpret_cast<uintptr_t>(data))};
  const detail::WindowRecord* w = detail::findRecord(window);
  if (!w || w->destroying) return SDL_HITTEST_NORMAL;
  return sdlResultOf(hitTest(window, w->rect.x + area->x, w->rect.y + area->y));
}

}  // namespace

namespace detail {

void applyHitTest(WindowRecord& w) {
  if (!w.sdl) return;
  if (sizesByItsBorders(w.style)) {
    SDL_SetWindowHitTest(w.sdl, askWindow, reinterpret_cast<void*>(uintptr_t(w.handle.id)));
  } else {
    SDL_SetWindowHitTest(w.sdl, nullptr, nullptr);
  }
}

intptr_t defaultHitTest(WindowHandle window, intptr_t lParam) {
  const WindowRecord* w = findRecord(window);
  if (!w || !w->sdl || !sizesByItsBorders(w->style) || w->state == ShowState::Maximized)
    return hit::Client;
  int x = pointX(lParam), y = pointY(lParam);
  if (!screenToClient(window, &x, &y)) return hit::Client;
  const WindowRect client = clientRect(window);
  if (!client.contains(x, y)) return hit::Nowhere;
  const bool left = x < kSizingBorder, right = x >= client.width - kSizingBorder;
  const bool top = y < kSizingBorder, bottom = y >= client.height - kSizingBorder;
  if (top) return left ? hit::TopLeft : right ? hit::TopRight : hit::Top;
  if (bottom) return left ? hit::BottomLeft : right ? hit::BottomRight : hit::Bottom;
  if (left) return hit::Left;
  if (right) return hit::Right;
  return hit::Client;
}

}  // namespace detail

intptr_t hitTest(WindowHandle window, int screenX, int screenY) {
  if (!isWindow(window)) return hit::Nowhere;
  return sendMessage(window, msg::NcHitTest, 0, packPoint(screenX, screenY));
}

}  // namespace plat
