#pragma once
// The drawing target of the OpenGL renderer: a context on the main window,
// which goes desktop full screen for the surface's life, drawing into a
// canvas of exactly the surface's size that each present shows scaled with
// its aspect kept. The surface keeps the render state of its drawing table,
// the polygon being collected and the fog batch, and owns the texture
// manager and the lit-texture cache.

#include <cstdint>
#include <memory>
#include <string>

#include "gfx/GFXSurface.h"
#include "gfx/gl/FogBatch.h"
#include "gfx/gl/PolygonBatch.h"
#include "platform/Window.h"

namespace plat {
struct GLContext;
}

namespace ogl {

class TextureManager;
class LitTextureCache;

// Whether surfaces can be made and drawn on. Until they can, the device
// manager makes no OpenGL device, so that the display keeps the software
// renderer rather than opening a device without a surface.
inline constexpr bool kSurfacesDraw = true;

// A collected vertex: clip-space position, texture coordinates (s, t, 0, 1),
// fog amount and colour.
struct GLVertex {
  float position[4];
  float texture[4];
  float fog;
  float colour[4];
};

// What the render-state entries set.
struct DrawState {
  float fill[3] = {0, 0, 0};
  float fog[3] = {0, 0, 0};
  float shade[3] = {1, 1, 1};
  float fogLevel = 0.0f;
  float constantAlpha = 1.0f;
  float nearTerm = 0.1f;
  float farTerm = 10000.0f;
  uint32_t fillMode = gfxmode::kFillSolid;
  uint32_t shadeSource = gfxmode::kShadeNone;
  uint32_t fogSource = gfxmode::kFogNone;
  uint32_t alphaSource = gfxmode::kAlphaOpaque;
  int32_t depthMode = 0;
  bool perVertexShading = false;
};

class Surface : public GFXSurface {
 public:
  static constexpr int32_t kMaxVertices = 100;

  // Null when the size is not one the display lists or no context can be had.
  static Surface* create(plat::WindowHandle window, int32_t width, int32_t height);
  // A surface that draws with whatever context is current, into its frame
  // buffer as it is (benchmarks and tests of the drawing table).
  static Surface* createOnCurrentContext(int32_t width, int32_t height);
  ~Surface() override;

  // The palette's colours for the textures (converted again at once) and
  // its haze colour for fog.
  bool setPalette(GFXPalette* palette, int32_t first, int32_t count, uint8_t flag) override;
  void refreshPalette() override;
  // The frame's set-up: pixel coordinates with y down, 2-D depth state.
  void lockSurface(uint32_t mode) override;
  void unlockSurface() override {}
  // The tint asked for since the last present, then the swap.
  void present() override;
  void copyFrom(GFXSurface*, const RectI*, const Point2I*) override {}
  uint32_t getKind() override { return 1; }
  // The picture drawn so far, upright, blue, green, red.
  void copyToRGB24(GFXBitmap* destination) override;
  void setColorParam(const float* rgb, float amount) override;
  // "flushCache" empties the texture caches; "bilinear" is accepted.
  void command(int32_t argc, char** argv);

  TextureManager& textures() { return *textures_; }
  LitTextureCache& litTextures() { return *lit_; }
  const char* extensions() const { return hasExtensions_ ? extensions_.c_str() : nullptr; }

  DrawState state;
  GLVertex vertices[kMaxVertices] = {};
  int32_t vertexCount = 0;
  int32_t verticesRefused = 0;  // vertices past the most a polygon may have
  FogBatch fogBatch;
  PolygonBatch polygons;  // solid and textured polygons of one state, drawn together
  float tintAmount = 0.0f;
  float tintColour[3] = {0, 0, 0};

 private:
  Surface();
  bool initialise(int32_t width, int32_t height);

  plat::GLContext* context_ = nullptr;
  bool contextCurrent_ = false;
  bool fullScreen_ = false;
  std::string vendor_, renderer_, version_, extensions_;
  bool hasExtensions_ = false;
  uint32_t paletteStamp_ = 0;
  std::unique_ptr<TextureManager> textures_;
  std::unique_ptr<LitTextureCache> lit_;
};

// The drawing table of OpenGL surfaces.
GFXFunctionTable* openGLFunctionTable();

// The device's calls: a surface of that size on the window, or null.
GFXSurface* createSurface(plat::WindowHandle window, int32_t width, int32_t height);
void surfaceCommand(GFXSurface* surface, int32_t argc, char** argv);

}  // namespace ogl
