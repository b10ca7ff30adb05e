#include "platform/Video.h"

#include "platform/KeyState.h"
#include "platform/Window.h"
#include "platform/WindowInternal.h"

#include <SDL2/SDL.h>

#include <thread>

namespace plat {

namespace {
int starts = 0;
std::string lastError;
std::thread::id videoThread;
}  // namespace

namespace detail {
bool onVideoThread() { return starts > 0 && std::this_thread::get_id() == videoThread; }
}  // namespace detail

bool startVideo() {
  if (starts > 0) {
    ++starts;
    return true;
  }
  // The program decides when to close: a closed window is a close command
  // for it, not the end of the event loop.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    lastError = SDL_GetError();
    return false;
  }
  // Characters come from the key messages, not from an input method.
  SDL_StopTextInput();
  SDL_Keymod mod = SDL_GetModState();
  setLockLights((mod & KMOD_CAPS) != 0, (mod & KMOD_NUM) != 0, false);
  videoThread = std::this_thread::get_id();
  starts = 1;
  return true;
}

void stopVideo() {
  if (starts == 0) return;
  if (--starts > 0) return;
  destroyAllWindows();
  detail::forgetSdlCursors();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool videoStarted() { return starts > 0; }

std::string videoError() { return lastError; }

bool isHeadlessVideoDriver(std::string_view name) { return name == "offscreen" || name == "dummy"; }

std::string videoDriverName() {
  const char* name = starts > 0 ? SDL_GetCurrentVideoDriver() : nullptr;
  return name ? name : "";
}

ScreenSize screenSize() {
  if (starts == 0) return {};
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return {};
  return {mode.w, mode.h};
}

}  // namespace plat
