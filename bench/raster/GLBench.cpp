/*
 * Draws one list of textured triangles through fixed-function OpenGL in a hidden SDL window. A
 * successful open() has to come first, since the drawing and upload calls return at once while
 * context_ is null. setTexture() and setTriangles() then leave their objects bound and their state
 * set in the context, and draw() relies on that. The vertices also stay in data_, so that draw()
 * can upload them again. close() releases everything, and both open() and the destructor call it.
 */
#include "bench/raster/GLBench.h"

// Must come before SDL_opengl.h, which declares the buffer functions used below only when this is
// defined.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdlib>
#include <vector>

namespace bench {

namespace {

// One vertex as uploaded: clip x, y, z, w, then u, v.
constexpr int32_t kFloatsPerVertex = 6;

}  // namespace

GLBench::~GLBench() { close(); }

int32_t GLBench::threads() {
  const char* value = std::getenv("LP_NUM_THREADS");
  return value && *value ? std::atoi(value) : -1;
}

std::string GLBench::threadsLabel() {
  const int32_t n = threads();
  return n < 0 ? "default threads" : n == 0 ? "one core" : std::to_string(n) + " thread(s)";
}

bool GLBench::open(int32_t width, int32_t height) {
  close();
  // The final 0 keeps a driver already named in the environment. SDL reads the variable when video
  // starts, so it is set first.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = SDL_GetError();
    return false;
  }
  // SDL applies these attributes to windows and contexts created afterwards.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window =
      SDL_CreateWindow("glbench", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    error_ = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    // Copied before the cleanup calls, which may replace SDL's message.
    error_ = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // Stored only once both exist, so a failed open() leaves both null and close() has nothing to
  // undo.
  window_ = window;
  context_ = context;
  width_ = width;
  height_ = height;
  SDL_GL_SetSwapInterval(0);
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Puts the origin at the top left with y downwards, in pixels. For a width of 800, x = 400 with
  // w = 2 is sent as 800 and becomes 2 * 800 / 800 - 2 = 0, the centre.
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
  // GL objects are deleted while their context still exists, then the context goes before its
  // window.
  if (texture_) {
    GLuint t = texture_;
    glDeleteTextures(1, &t);
    texture_ = 0;
  }
  if (buffer_) {
    GLuint b = buffer_;
    glDeleteBuffers(1, &b);
    buffer_ = 0;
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

void GLBench::setTexture(const uint8_t* rgba, int32_t width, int32_t height, bool filtered) {
  if (!context_) return;
  GLuint t = texture_;
  if (!t) glGenTextures(1, &t);
  texture_ = t;
  glBindTexture(GL_TEXTURE_2D, t);
  const GLint filter = filtered ? GL_LINEAR : GL_NEAREST;
  // Only level 0 is loaded, so the default mipmapped minifying filter would leave the texture
  // incomplete and unused.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glEnable(GL_TEXTURE_2D);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

void GLBench::setTriangles(const GLBenchTriangle* triangles, int32_t count, bool depthTest) {
  if (!context_) return;
  // The projection maps clip z / w to depth -z / w: a clip z of 1 gives a
  // depth of -q, so nearer points (larger q) are at smaller depth, and q is
  // affine over the screen as the software rasteriser's depth plane is.
  std::vector<float>& data = data_;
  data.assign(size_t(count) * 3 * kFloatsPerVertex, 0.0f);
  for (int32_t i = 0; i < count; ++i)
    for (int k = 0; k < 3; ++k) {
      const GLBenchTriangle& t = triangles[i];
      float* p = &data[size_t((i * 3 + k) * kFloatsPerVertex)];
      const float w = t.w[k];
      // x and y are multiplied by w because the GL divides by it again. With w = 2 the clip z
      // becomes -1, the quotient -0.5 and the stored depth 0.25; with w = 1 it is 0. A w below 1
      // would fall outside the near plane.
      p[0] = t.x[k] * w, p[1] = t.y[k] * w, p[2] = 1.0f, p[3] = w;
      p[4] = t.u[k], p[5] = t.v[k];
    }
  GLuint b = buffer_;
  if (!b) glGenBuffers(1, &b);
  buffer_ = b;
  glBindBuffer(GL_ARRAY_BUFFER, b);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  // With a buffer bound these pointers are byte offsets into it: position at 0, u and v at 16.
  glVertexPointer(4, GL_FLOAT, stride, nullptr);
  glTexCoordPointer(2, GL_FLOAT, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
  count_ = count;
  depthTest_ = depthTest;
  if (depthTest) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The mask also governs glClear, so the depth buffer is cleared only while writing is on.
    glDepthMask(GL_TRUE);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
}

void GLBench::draw(bool upload) {
  if (!context_) return;
  // Refills the buffer setTriangles() left bound; the vertex pointers refer to that buffer and
  // stay valid.
  if (upload)
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data_.size() * sizeof(float)), data_.data(),
                 GL_STREAM_DRAW);
  glClear(depthTest_ ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
  glDrawArrays(GL_TRIANGLES, 0, count_ * 3);
  // Without this wait the timing could end before the triangles are drawn.
  glFinish();
}

}  // namespace bench
