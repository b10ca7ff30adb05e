#include "platform/GLBench.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdlib>
#include <vector>

namespace plat {

GLBench::~GLBench() { close(); }

bool GLBench::open(int32_t width, int32_t height) {
  close();
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("LP_NUM_THREADS", "1", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = SDL_GetError();
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_Window* window =
      SDL_CreateWindow("glbench", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    error_ = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    error_ = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  window_ = window;
  context_ = context;
  width_ = width;
  height_ = height;
  SDL_GL_SetSwapInterval(0);
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, height, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  return true;
}

void GLBench::close() {
  if (!context_) return;
  if (texture_) {
    GLuint t = texture_;
    glDeleteTextures(1, &t);
    texture_ = 0;
  }
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  context_ = window_ = nullptr;
}

std::string GLBench::renderer() const {
  if (!context_) return {};
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "";
}

void GLBench::setTexture(const uint8_t* rgba, int32_t width, int32_t height) {
  if (!context_) return;
  GLuint t = texture_;
  if (!t) glGenTextures(1, &t);
  texture_ = t;
  glBindTexture(GL_TEXTURE_2D, t);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glEnable(GL_TEXTURE_2D);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

void GLBench::draw(const GLBenchTriangle* triangles, int32_t count) {
  if (!context_) return;
  std::vector<float> position(size_t(count) * 12), uv(size_t(count) * 6);
  for (int32_t i = 0; i < count; ++i)
    for (int k = 0; k < 3; ++k) {
      const GLBenchTriangle& t = triangles[i];
      float* p = &position[size_t(i * 12 + k * 4)];
      p[0] = t.x[k] * t.w[k], p[1] = t.y[k] * t.w[k], p[2] = 0.0f, p[3] = t.w[k];
      uv[size_t(i * 6 + k * 2)] = t.u[k];
      uv[size_t(i * 6 + k * 2 + 1)] = t.v[k];
    }
  glClear(GL_COLOR_BUFFER_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(4, GL_FLOAT, 0, position.data());
  glTexCoordPointer(2, GL_FLOAT, 0, uv.data());
  glDrawArrays(GL_TRIANGLES, 0, count * 3);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glFinish();
}

}  // namespace plat
