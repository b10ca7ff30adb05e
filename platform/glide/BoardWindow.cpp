// The board's frame buffer: two colour targets of the open resolution with
// one depth target, the window's OpenGL 3.3 context, the swap that shows
// the new front scaled into the window (gamma applied only there) and the
// read of the front buffer.

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

#include "platform/GLContext.h"
#include "platform/PictureShift.h"
#include "platform/glide/Board.h"

namespace glidelayer {

namespace {
struct Resolution {
  int32_t code, width, height;
};
constexpr Resolution kResolutions[] = {{glide::kResolution512x384, 512, 384},
                                       {glide::kResolution640x400, 640, 400},
                                       {glide::kResolution640x480, 640, 480},
                                       {glide::kResolution800x600, 800, 600},
                                       {glide::kResolution1024x768, 1024, 768}};

bool makeTargets(BoardState& b) {
  glGenTextures(1, &b.depth);
  glBindTexture(GL_TEXTURE_2D, b.depth);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, b.width, b.height, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenTextures(2, b.colour);
  glGenFramebuffers(2, b.framebuffers);
  for (int i = 0; i < 2; ++i) {
    glBindTexture(GL_TEXTURE_2D, b.colour[i]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, b.width, b.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, b.framebuffers[i]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, b.colour[i], 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, b.depth, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  b.back = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, b.framebuffers[b.back]);
  glViewport(0, 0, b.width, b.height);
  return true;
}

void freeTargets(BoardState& b) {
  glDeleteFramebuffers(2, b.framebuffers);
  glDeleteTextures(2, b.colour);
  glDeleteTextures(1, &b.depth);
  b.framebuffers[0] = b.framebuffers[1] = b.colour[0] = b.colour[1] = b.depth = 0;
}
}  // namespace

bool openWindow(uint32_t window, int32_t resolution) {
  BoardState& b = board();
  if (b.open) return false;
  const Resolution* r = nullptr;
  for (const Resolution& each : kResolutions)
    if (each.code == resolution) r = &each;
  if (r == nullptr) {
    unsupported("resolution", resolution);
    return false;
  }
  b.context = plat::createGLCoreContext(plat::WindowHandle{window});
  if (b.context == nullptr) return false;
  b.width = r->width;
  b.height = r->height;
  b.window = plat::WindowHandle{window};
  if (!buildPrograms() || !makeTargets(b)) {
    freePrograms();
    freeTargets(b);
    plat::deleteGLContext(b.context);
    b.context = nullptr;
    return false;
  }
  // The board's output fills the screen, scaled with its aspect kept.
  plat::setGLWindowFullScreen(b.context, true);
  b.open = true;
  return true;
}

void closeWindow() {
  BoardState& b = board();
  if (!b.open) return;
  plat::makeGLContextCurrent(b.context);
  flushDraws();
  freeTextures();
  freePrograms();
  freeTargets(b);
  plat::setGLWindowFullScreen(b.context, false);
  plat::deleteGLContext(b.context);
  b.context = nullptr;
  b.open = false;
  b.lfb.clear();
}

void swapBuffers(int32_t interval) {
  BoardState& b = board();
  if (!b.open) return;
  flushDraws();
  forgetDrawState();
  b.back = 1 - b.back;
  const int32_t front = 1 - b.back;
  const plat::ScreenSize drawable = plat::glDrawableSize(b.context);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glViewport(0, 0, drawable.width, drawable.height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  const plat::WindowRect place =
      plat::fitWithAspect(b.width, b.height, drawable.width, drawable.height);
  plat::setCanvasPlace(b.window, {b.width, b.height, place});
  // The whole frame drawn at its shifted place, cut to the part left in its place.
  const plat::ShiftedShow shown =
      plat::shiftedShow(b.width, b.height, place, plat::pictureShift(b.window));
  if (shown.to.width > 0 && shown.to.height > 0) {
    glViewport(shown.whole.x, drawable.height - shown.whole.y - shown.whole.height,
               shown.whole.width, shown.whole.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(shown.to.x, drawable.height - shown.to.y - shown.to.height, shown.to.width,
              shown.to.height);
    glUseProgram(b.presentProgram);
    glUniform1f(glGetUniformLocation(b.presentProgram, "inverseGamma"),
                1.0f / std::max(b.gamma, 0.01f));
    glUniform1i(glGetUniformLocation(b.presentProgram, "frame"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, b.colour[front]);
    glBindVertexArray(b.vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_SCISSOR_TEST);
  }
  plat::setGLSwapInterval(interval);
  plat::swapGLBuffers(b.context);
  glBindFramebuffer(GL_FRAMEBUFFER, b.framebuffers[b.back]);
  glViewport(0, 0, b.width, b.height);
}

bool readFront() {
  BoardState& b = board();
  if (!b.open) return false;
  flushDraws();
  std::vector<uint8_t> rgba(size_t(b.width) * size_t(b.height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, b.framebuffers[1 - b.back]);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, b.width, b.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, b.framebuffers[b.back]);
  b.lfb.resize(size_t(b.width) * size_t(b.height));
  // The frame buffer holds the top row first.
  for (int32_t y = 0; y < b.height; ++y) {
    const uint8_t* in = &rgba[size_t(y) * size_t(b.width) * 4];
    uint16_t* out = &b.lfb[size_t(y) * size_t(b.width)];
    for (int32_t x = 0; x < b.width; ++x, in += 4)
      out[x] = uint16_t((in[0] >> 3) << 11 | (in[1] >> 2) << 5 | in[2] >> 3);
  }
  return true;
}

void clearBuffers(uint32_t colour, uint8_t alpha, uint16_t depth) {
  BoardState& b = board();
  if (!b.open) return;
  flushDraws();
  forgetDrawState();
  GLbitfield bits = 0;
  glColorMask(b.colourMask, b.colourMask, b.colourMask, b.alphaMask);
  if (b.colourMask || b.alphaMask) {
    glClearColor(float(colour >> 16 & 255) / 255.0f, float(colour >> 8 & 255) / 255.0f,
                 float(colour & 255) / 255.0f, float(alpha) / 255.0f);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (b.depthMask) {
    glDepthMask(GL_TRUE);
    glClearDepth(double(depth) / 65535.0);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (bits != 0) glClear(bits);
}

}  // namespace glidelayer
