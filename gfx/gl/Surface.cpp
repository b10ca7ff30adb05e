#include "gfx/gl/Surface.h"

#include <cstring>
#include <vector>

#include "gfx/GFXBitmap.h"
#include "gfx/GFXDeviceManager.h"
#include "gfx/GFXPalette.h"
#include "gfx/gl/Entries.h"
#include "gfx/gl/EntryPoints.h"
#include "gfx/gl/LitTextures.h"
#include "gfx/gl/OGLDevice.h"
#include "gfx/gl/TextureManager.h"
#include "gfx/soft/LightMapAllocator.h"
#include "gfx/soft/SoftwareTable.h"
#include "platform/GLContext.h"

namespace ogl {

namespace {
std::string textOf(GLenum name, bool* present = nullptr) {
  const auto* text = reinterpret_cast<const char*>(gl().GetString(name));
  if (present != nullptr) *present = text != nullptr;
  return text != nullptr ? text : "";
}
}  // namespace

Surface::Surface() : GFXSurface(openGLFunctionTable()) {}

Surface* Surface::create(plat::WindowHandle window, int32_t width, int32_t height) {
  if (!openGLAvailable() || !isListedSize(width, height)) return nullptr;
  plat::GLContext* context = plat::createGLContext(window);
  if (context == nullptr) return nullptr;
  Surface* s = new Surface();
  s->context_ = context;
  s->contextCurrent_ = true;
  s->fullScreen_ = plat::setGLWindowFullScreen(context, true);
  plat::setGLSwapInterval(GFXDeviceManager::renderOptions().syncToRetrace ? 1 : 0);
  if (!plat::setGLCanvas(context, width, height) || !s->initialise(width, height)) {
    delete s;
    return nullptr;
  }
  return s;
}

Surface* Surface::createOnCurrentContext(int32_t width, int32_t height) {
  if (gl().GetString == nullptr || width <= 0 || height <= 0) return nullptr;
  Surface* s = new Surface();
  s->contextCurrent_ = true;
  if (!s->initialise(width, height)) {
    delete s;
    return nullptr;
  }
  return s;
}

bool Surface::initialise(int32_t w, int32_t h) {
  vendor_ = textOf(GL_VENDOR);
  renderer_ = textOf(GL_RENDERER);
  version_ = textOf(GL_VERSION);
  extensions_ = textOf(GL_EXTENSIONS, &hasExtensions_);
  width = w;
  height = h;
  textures_ = std::make_unique<TextureManager>(extensions());
  lit_ = std::make_unique<LitTextureCache>(*textures_, lightMapAllocator());
  // A name's address is no sign that the driver offers it: its extensions text is.
  if (extensions_.find("GL_EXT_fog_coord") != std::string::npos)
    polygons.setFogCoordinates(
        reinterpret_cast<FogCoordPointerFn>(extensionFunction("glFogCoordPointerEXT")));
  GFXFunctionTable* t = functionTable;
  t->setFillMode(this, gfxmode::kFillSolid);
  const float black[3] = {0, 0, 0};
  t->setFillColor(this, black);
  t->setAlphaSource(this, gfxmode::kAlphaOpaque);
  t->setShadeSource(this, gfxmode::kShadeNone);
  t->setFogSource(this, gfxmode::kFogNone);
  t->setTextureWrap(this, 1);
  t->setTransparency(this, 0);
  gl().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  return true;
}

Surface::~Surface() {
  if (context_ != nullptr) plat::makeGLContextCurrent(context_);
  lit_.reset();
  if (textures_) textures_->flush();
  textures_.reset();
  vertexCount = 0;
  if (context_ != nullptr) {
    if (fullScreen_) plat::setGLWindowFullScreen(context_, false);
    plat::deleteGLContext(context_);
  }
}

bool Surface::setPalette(GFXPalette* newPalette, int32_t, int32_t, uint8_t) {
  // Textures hold converted colours: new colours are shown at once by
  // converting them again as they are next drawn.
  const bool newColours =
      newPalette != palette || (newPalette != nullptr && newPalette->changeStamp != paletteStamp_);
  palette = newPalette;
  paletteStamp_ = newPalette != nullptr ? newPalette->changeStamp : 0;
  textures_->setPalette(newPalette);
  textures_->setGamma(gamma);
  if (newColours) textures_->flush();
  if (newPalette != nullptr) setFogColorIndex(this, uint8_t(newPalette->hazeColourIndex));
  return newPalette != nullptr;
}

void Surface::refreshPalette() {
  if (!textures_) return;
  const bool changed = textures_->gamma() != gamma;
  textures_->setGamma(gamma);
  if (changed) textures_->flush();
}

void Surface::lockSurface(uint32_t) {
  if (!contextCurrent_ && context_ != nullptr) {
    plat::makeGLContextCurrent(context_);
    contextCurrent_ = true;
  }
  gl().Viewport(0, 0, width, height);
  // Pixels with the origin at the top-left corner, y down; depth unchanged.
  const float w = float(width), h = float(height);
  gl().MatrixMode(GL_PROJECTION);
  gl().LoadIdentity();
  gl().Translatef(-1, -1, 0);
  gl().Scalef(2.0f / w, 2.0f / h, 1);
  gl().Translatef(0, h * 0.5f, 0);
  gl().Scalef(1, -1, 1);
  gl().Translatef(0, -(h * 0.5f), 0);
  GFXRenderStats& stats = GFXDeviceManager::renderStats();
  stats.polygonsSubmitted = stats.polygonsDrawn = stats.polygonsRejected = 0;
  stats.litTexturesBuilt = stats.spanWordsUsed = 0;
  StateCache& state = textures_->state();
  state.depthTest(true);
  state.depthWrites(false);
  state.depthFunction(GL_ALWAYS);
  // Blending is on with whatever function was set; opaque drawing sets
  // (one, zero), which turns it off.
  state.blendingOn();
}

void Surface::present() {
  if (tintAmount != 0.0f) {
    StateCache& state = textures_->state();
    state.enableTexturing(false, false);
    state.blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    state.depthTest(true);
    state.depthWrites(false);
    state.depthFunction(GL_ALWAYS);
    state.alphaTest(false);
    gl().Begin(GL_POLYGON);
    gl().Color4f(tintColour[0], tintColour[1], tintColour[2], tintAmount);
    gl().Vertex2f(0, 0);
    gl().Vertex2f(float(width), 0);
    gl().Vertex2f(float(width), float(height));
    gl().Vertex2f(0, float(height));
    gl().End();
  }
  tintAmount = 0.0f;
  gl().Finish();
  if (context_ != nullptr) plat::swapGLBuffers(context_);
  textures_->state().invalidate();
}

void Surface::copyToRGB24(GFXBitmap* to) {
  if (to == nullptr || to->bitDepth != 24 || to->width != width || to->height != height ||
      to->pixels == nullptr)
    return;
  const size_t rowBytes = (size_t(width) * 3 + 3) & ~size_t(3);
  std::vector<uint8_t> buffer(rowBytes * size_t(height));
  // A canvas is read from its own colour buffer.
  if (context_ == nullptr) gl().ReadBuffer(GL_BACK);
  gl().ReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, buffer.data());
  for (int32_t r = 0; r < height; ++r) {
    const uint8_t* from = buffer.data() + size_t(r) * rowBytes;
    uint8_t* row = to->row(height - 1 - r);
    for (int32_t x = 0; x < width; ++x) {
      row[3 * x] = from[3 * x + 2];
      row[3 * x + 1] = from[3 * x + 1];
      row[3 * x + 2] = from[3 * x];
    }
  }
}

void Surface::setColorParam(const float* rgb, float amount) {
  std::memcpy(tintColour, rgb, sizeof tintColour);
  tintAmount = amount;
}

void Surface::command(int32_t argc, char** argv) {
  if (argc < 1 || argv == nullptr || argv[0] == nullptr) return;
  if (std::strcmp(argv[0], "flushCache") == 0) functionTable->flushTextureCache(this);
  // "bilinear" is accepted: textures are always filtered.
}

GFXFunctionTable* openGLFunctionTable() {
  static GFXFunctionTable table = [] {
    GFXFunctionTable t{};
    install2DEntries(&t);
    t.reserved8 = [](GFXSurface*) {};
    t.drawText = gfxDrawText;
    t.drawTextAligned = gfxDrawTextAligned;
    install3DEntries(&t);
    installLitEntries(&t);
    t.flushTextureCache = flushTextureCache;
    return t;
  }();
  return &table;
}

GFXSurface* createSurface(plat::WindowHandle window, int32_t width, int32_t height) {
  return Surface::create(window, width, height);
}

void surfaceCommand(GFXSurface* surface, int32_t argc, char** argv) {
  if (surface != nullptr && surface->getKind() == 1)
    static_cast<Surface*>(surface)->command(argc, argv);
}

}  // namespace ogl
