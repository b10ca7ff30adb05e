#include "gfx/glide/GlideSurface.h"

#include <cstring>
#include <new>

#include "Core/code/Point.h"
#include "gfx/GFXBitmap.h"
#include "gfx/GFXDeviceManager.h"
#include "gfx/GFXPalette.h"
#include "gfx/glide/GlideBinding.h"
#include "gfx/glide/GlideEntries.h"
#include "gfx/glide/LitEntryCache.h"
#include "gfx/glide/TextureMemory.h"
#include "gfx/soft/SoftwareTable.h"
#include "platform/Clock.h"

namespace glide {

namespace {
int32_t openSurfaces = 0;

constexpr int32_t kSwapsPendingShift = 28;
constexpr uint32_t kSwapsPendingMask = 7;
constexpr int32_t kLfbReadOnly = 0, kFrontBuffer = 0, kLfb565 = 0, kOriginUpperLeft = 0;
}  // namespace

Surface::Surface(int32_t w, int32_t h) : GFXSurface(glideFunctionTable()) {
  width = w;
  height = h;
  stride = kRowStride;
  bits = 16;
  ++openSurfaces;
}

Surface::~Surface() {
  if (--openSurfaces == 0) {
    deleteTextureMemory();
    deleteLitEntryCache();
  }
  if (windowOpen && glideBound()) board().grSstWinClose();
  windowOpen = false;
}

bool Surface::setPalette(GFXPalette* p, int32_t, int32_t, uint8_t) {
  if (p == nullptr) return true;
  palette = p;
  functionTable->setFogColorIndex(this, uint8_t(p->hazeColourIndex));
  uint32_t words[256];
  paletteTable(p->records[0], words);
  board().grTexDownloadTable(0, kTablePalette, words);
  // Unit 0's table now holds the first record: a texture of another
  // record sends its own again.
  if (TextureMemory* m = textureMemory()) m->noteTable(0, -1);
  return true;
}

void Surface::refreshPalette() { board().grGammaCorrectionValue(gamma); }

void Surface::present() {
  if (tintAmount != 0.0f) {
    GFXFunctionTable* t = functionTable;
    t->setAlphaSource(this, gfxmode::kAlphaConstant);
    t->setFogSource(this, kFogNone);
    t->setShadeSource(this, gfxmode::kShadeNone);
    t->setFillMode(this, gfxmode::kFillSolid);
    t->setConstantAlpha(this, tintAmount);
    t->setFillColor(this, tintColour);
    const float w = float(width), h = float(height);
    const Point3F corners[4] = {{0, 0, 1}, {w, 0, 1}, {w, h, 1}, {0, h, 1}};
    for (const Point3F& c : corners) t->addVertex(this, &c, 0);
    t->drawPoly(this);
  }
  while (((board().grSstStatus() >> kSwapsPendingShift) & kSwapsPendingMask) > 1) plat::sleepMs(10);
  board().grSstIdle();
  board().grBufferSwap(GFXDeviceManager::renderOptions().syncToRetrace == 1 ? 1 : 0);
}

void Surface::copyToRGB24(GFXBitmap* out) {
  if (out == nullptr || out->width != width || out->height != height || out->bitDepth != 24 ||
      out->pixels == nullptr)
    return;
  GrLfbInfo info{};
  info.size = 20;
  if (!board().grLfbLock(kLfbReadOnly, kFrontBuffer, kLfb565, kOriginUpperLeft, 1, &info) ||
      info.lfbPtr == nullptr)
    return;
  for (int32_t y = 0; y < height; ++y) {
    const auto* in = reinterpret_cast<const uint8_t*>(info.lfbPtr) + size_t(y) * info.strideInBytes;
    uint8_t* row = out->row(y);
    for (int32_t x = 0; x < width; ++x) {
      uint16_t p;
      std::memcpy(&p, in + 2 * x, 2);
      row[3 * x] = uint8_t((p & 31) << 3);
      row[3 * x + 1] = uint8_t(((p >> 5) & 63) << 2);
      row[3 * x + 2] = uint8_t((p >> 11) << 3);
    }
  }
  board().grLfbUnlock(kLfbReadOnly, kFrontBuffer);
}

void Surface::setColorParam(const float* rgb, float amount) {
  std::memcpy(tintColour, rgb, sizeof tintColour);
  tintAmount = amount;
}

GFXFunctionTable* glideFunctionTable() {
  static GFXFunctionTable table = [] {
    GFXFunctionTable t{};
    install2DEntries(&t);
    t.reserved8 = [](GFXSurface*) {};
    t.drawText = gfxDrawText;
    t.drawTextAligned = gfxDrawTextAligned;
    install3DEntries(&t);
    installLitEntries(&t);
    return t;
  }();
  return &table;
}

}  // namespace glide
