#pragma once
// A context as the context and canvas code see it. Not for use outside
// platform/.

#include "platform/GLContext.h"

#include <SDL2/SDL.h>

#include <cstdint>

namespace plat::detail {

struct GLCanvasBuffers {
  uint32_t framebuffer = 0, colour = 0, depth = 0;
  int width = 0, height = 0;
};

// Shows the canvas in the window and swaps (GLCanvas.cpp).
void showCanvas(GLContext* context);
void freeCanvasOf(GLContext* context);

}  // namespace plat::detail

namespace plat {

struct GLContext {
  WindowHandle window;
  SDL_Window* sdl = nullptr;
  SDL_GLContext context = nullptr;
  detail::GLCanvasBuffers canvas;
};

}  // namespace plat
