// The 45 functions of our Glide board, exported by their plain names.

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <cstring>
#include <vector>

#include "platform/GLContext.h"
#include "platform/glide/Board.h"

#define ULMARA_GLIDE_EXPORT extern "C" __attribute__((visibility("default")))

namespace glidelayer {
namespace {
BoardState state;
BoardSetup setup;

constexpr uint32_t kMB = 1u << 20;

// The board's context is made current when its window opens and at each
// swap; the drawing functions need no more.
bool ready() { return state.open; }

Unit* unitOf(int32_t tmu) { return tmu == 0 || tmu == 1 ? &state.units[tmu] : nullptr; }

void fillConfiguration(glide::GrHwConfiguration* c) {
  *c = glide::GrHwConfiguration{};
  c->numBoards = 1;
  glide::GrBoardConfig& b = c->boards[0];
  b.type = setup.type;
  b.fbRam = setup.frameBufferMB;
  b.nTexelfx = setup.textureUnits;
  b.sliDetect = setup.sli;
  for (int32_t i = 0; i < 3; ++i) b.tmuRam[i] = i < setup.textureUnits ? setup.textureMB : 0;
}
}  // namespace

BoardState& board() { return state; }
void setBoardSetup(const BoardSetup& s) { setup = s; }
const BoardSetup& boardSetup() { return setup; }
}  // namespace glidelayer

using glide::GrVertex;
using glidelayer::board;
using glidelayer::state;

ULMARA_GLIDE_EXPORT void grAlphaBlendFunction(int32_t rs, int32_t rd, int32_t as, int32_t ad) {
  state.blend[0] = rs;
  state.blend[1] = rd;
  state.blend[2] = as;
  state.blend[3] = ad;
}
ULMARA_GLIDE_EXPORT void grAlphaCombine(int32_t f, int32_t factor, int32_t l, int32_t o,
                                        int32_t inv) {
  state.alphaCombine = {f, factor, l, o, inv};
  if (inv != 0) glidelayer::unsupported("inverted alpha combine", inv);
}
ULMARA_GLIDE_EXPORT void grAlphaTestFunction(int32_t f) {
  state.alphaTest = f;
  if (f != 7) glidelayer::unsupported("alpha test", f);
}
ULMARA_GLIDE_EXPORT void grBufferClear(uint32_t colour, uint8_t alpha, uint16_t depth) {
  if (glidelayer::ready()) glidelayer::clearBuffers(colour, alpha, depth);
}
ULMARA_GLIDE_EXPORT void grBufferSwap(int32_t interval) {
  if (glidelayer::ready() && plat::makeGLContextCurrent(state.context))
    glidelayer::swapBuffers(interval);
}
ULMARA_GLIDE_EXPORT void grChromakeyMode(int32_t mode) { state.chroma = mode != 0; }
ULMARA_GLIDE_EXPORT void grChromakeyValue(uint32_t colour) { state.chromaKey = colour; }
ULMARA_GLIDE_EXPORT void grColorCombine(int32_t f, int32_t factor, int32_t l, int32_t o,
                                        int32_t inv) {
  state.colourCombine = {f, factor, l, o, inv};
  if (inv != 0) glidelayer::unsupported("inverted colour combine", inv);
}
ULMARA_GLIDE_EXPORT void grColorMask(int32_t rgb, int32_t alpha) {
  state.colourMask = rgb != 0;
  state.alphaMask = alpha != 0;
}
ULMARA_GLIDE_EXPORT void grConstantColorValue(uint32_t colour) { state.constant = colour; }
ULMARA_GLIDE_EXPORT void grCullMode(int32_t mode) { state.cull = mode; }
ULMARA_GLIDE_EXPORT void grDepthBufferFunction(int32_t f) { state.depthFunction = f; }
ULMARA_GLIDE_EXPORT void grDepthBufferMode(int32_t mode) {
  state.depthMode = mode;
  if (mode != 0 && mode != 2) glidelayer::unsupported("depth buffer mode", mode);
}
ULMARA_GLIDE_EXPORT void grDepthMask(int32_t on) { state.depthMask = on != 0; }
ULMARA_GLIDE_EXPORT void grDrawLine(const GrVertex* a, const GrVertex* b) {
  const GrVertex* v[2] = {a, b};
  if (glidelayer::ready()) glidelayer::draw(glidelayer::Primitive::Lines, v, 2);
}
ULMARA_GLIDE_EXPORT void grDrawPoint(const GrVertex* a) {
  if (glidelayer::ready()) glidelayer::draw(glidelayer::Primitive::Points, &a, 1);
}
ULMARA_GLIDE_EXPORT void grDrawPolygonVertexList(int32_t count, const GrVertex* vertices) {
  if (!glidelayer::ready() || count < 3 || vertices == nullptr) return;
  std::vector<const GrVertex*> v(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) v[size_t(i)] = &vertices[i];
  glidelayer::draw(glidelayer::Primitive::Fan, v.data(), count);
}
ULMARA_GLIDE_EXPORT void grDrawTriangle(const GrVertex* a, const GrVertex* b, const GrVertex* c) {
  const GrVertex* v[3] = {a, b, c};
  if (glidelayer::ready()) glidelayer::draw(glidelayer::Primitive::Triangles, v, 3);
}
ULMARA_GLIDE_EXPORT void grFogColorValue(uint32_t colour) { state.fogColour = colour; }
ULMARA_GLIDE_EXPORT void grFogMode(int32_t mode) {
  state.fogMode = mode;
  if (mode != 0 && mode != 1) glidelayer::unsupported("fog mode", mode);
}
ULMARA_GLIDE_EXPORT void grGammaCorrectionValue(float gamma) { state.gamma = gamma; }
ULMARA_GLIDE_EXPORT void grGlideGetVersion(char* version) {
  if (version != nullptr) std::strcpy(version, "Ulmara Glide 2 layer over OpenGL 3.3");
}
ULMARA_GLIDE_EXPORT void grGlideInit() { state.initialised = true; }
ULMARA_GLIDE_EXPORT void grGlideShutdown() {
  glidelayer::closeWindow();
  state.initialised = false;
}
ULMARA_GLIDE_EXPORT void grHints(int32_t hint, uint32_t value) {
  if (hint == 0) state.hints = value;
}
ULMARA_GLIDE_EXPORT int32_t grLfbLock(int32_t type, int32_t buffer, int32_t, int32_t origin,
                                      int32_t, glide::GrLfbInfo* info) {
  // The frame buffer is only read, from the front buffer, upper left first.
  if (type != 0 || buffer != 0 || origin != 0 || info == nullptr || !glidelayer::ready() ||
      !glidelayer::readFront())
    return 0;
  info->lfbPtr = state.lfb.data();
  info->strideInBytes = uint32_t(state.width) * 2u;
  info->writeMode = 0;
  info->origin = 0;
  return 1;
}
ULMARA_GLIDE_EXPORT int32_t grLfbUnlock(int32_t, int32_t) { return 1; }
ULMARA_GLIDE_EXPORT void grSstIdle() {
  if (!glidelayer::ready()) return;
  glidelayer::flushDraws();
  glFinish();
}
ULMARA_GLIDE_EXPORT int32_t grSstQueryBoards(glide::GrHwConfiguration* c) {
  if (c == nullptr) return 0;
  glidelayer::fillConfiguration(c);
  return 1;
}
ULMARA_GLIDE_EXPORT int32_t grSstQueryHardware(glide::GrHwConfiguration* c) {
  if (c == nullptr || !state.initialised) return 0;
  glidelayer::fillConfiguration(c);
  return 1;
}
ULMARA_GLIDE_EXPORT void grSstSelect(int32_t) {}
// Swaps are never pending: each is shown at once.
ULMARA_GLIDE_EXPORT uint32_t grSstStatus() { return 0; }
ULMARA_GLIDE_EXPORT void grSstWinClose() { glidelayer::closeWindow(); }
ULMARA_GLIDE_EXPORT int32_t grSstWinOpen(uint32_t window, int32_t resolution, int32_t, int32_t,
                                         int32_t, int32_t, int32_t) {
  return state.initialised && glidelayer::openWindow(window, resolution) ? 1 : 0;
}
ULMARA_GLIDE_EXPORT uint32_t grTexCalcMemRequired(int32_t smallLod, int32_t largeLod,
                                                  int32_t aspect, int32_t format) {
  return glidelayer::textureBytes(smallLod, largeLod, aspect, format);
}
ULMARA_GLIDE_EXPORT void grTexClampMode(int32_t tmu, int32_t s, int32_t t) {
  if (glidelayer::Unit* u = glidelayer::unitOf(tmu)) {
    u->clampS = s;
    u->clampT = t;
  }
}
ULMARA_GLIDE_EXPORT void grTexCombine(int32_t tmu, int32_t rgbFunction, int32_t rgbFactor,
                                      int32_t alphaFunction, int32_t alphaFactor, int32_t,
                                      int32_t) {
  if (glidelayer::Unit* u = glidelayer::unitOf(tmu)) {
    u->rgbFunction = rgbFunction;
    u->rgbFactor = rgbFactor;
    u->alphaFunction = alphaFunction;
    u->alphaFactor = alphaFactor;
  }
}
ULMARA_GLIDE_EXPORT void grTexDownloadMipMap(int32_t tmu, uint32_t address, int32_t,
                                             const glide::GrTexInfo* info) {
  if (info != nullptr && glidelayer::ready()) glidelayer::downloadMipMap(tmu, address, *info);
}
ULMARA_GLIDE_EXPORT void grTexDownloadTable(int32_t tmu, int32_t type, const void* data) {
  if (type != 2) {
    glidelayer::unsupported("texture table", type);
    return;
  }
  if (glidelayer::ready()) glidelayer::downloadTable(tmu, static_cast<const uint32_t*>(data));
}
ULMARA_GLIDE_EXPORT void grTexFilterMode(int32_t tmu, int32_t, int32_t magnify) {
  if (glidelayer::Unit* u = glidelayer::unitOf(tmu)) u->filter = magnify;
}
ULMARA_GLIDE_EXPORT uint32_t grTexMaxAddress(int32_t tmu) {
  return tmu >= 0 && tmu < glidelayer::setup.textureUnits
             ? uint32_t(glidelayer::setup.textureMB) * glidelayer::kMB
             : 0;
}
ULMARA_GLIDE_EXPORT uint32_t grTexMinAddress(int32_t) { return 0; }
ULMARA_GLIDE_EXPORT void grTexMipMapMode(int32_t, int32_t mode, int32_t) {
  if (mode != 1) glidelayer::unsupported("mip-map mode", mode);
}
ULMARA_GLIDE_EXPORT void grTexSource(int32_t tmu, uint32_t address, int32_t,
                                     const glide::GrTexInfo*) {
  glidelayer::selectSource(tmu, address);
}
ULMARA_GLIDE_EXPORT void guTexCombineFunction(int32_t tmu, int32_t function) {
  glidelayer::Unit* u = glidelayer::unitOf(tmu);
  if (u == nullptr) return;
  // Decal: the unit's own texel.
  if (function != 1) glidelayer::unsupported("texture combine function", function);
  u->rgbFunction = u->alphaFunction = 1;
  u->rgbFactor = u->alphaFactor = 0;
}

namespace glidelayer {
void* findEntry(const char* name) {
  if (name == nullptr) return nullptr;
#define ULMARA_GLIDE_FIND(entry, result, arguments) \
  if (std::strcmp(name, #entry) == 0) return reinterpret_cast<void*>(&::entry);
  ULMARA_GLIDE_ENTRIES(ULMARA_GLIDE_FIND)
#undef ULMARA_GLIDE_FIND
  return nullptr;
}
}  // namespace glidelayer
