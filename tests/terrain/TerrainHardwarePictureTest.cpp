// The terrain on the OpenGL surface (Mesa's llvmpipe) and on our Glide board
// against the software surface, in the game's palettes and the sky's light
// of the hour: the hardware surfaces light the terrain by its normals, the
// software one does not, and yet level ground must look the same on all.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "gfx/GFXBitmap.h"
#include "gfx/GFXDeviceManager.h"
#include "gfx/GFXFunctionTable.h"
#include "gfx/GFXMemSurface.h"
#include "gfx/GFXPalette.h"
#include "gfx/gl/Surface.h"
#include "gfx/soft/RenderState.h"
#include "platform/Video.h"
#include "platform/Window.h"
#include "shapes/lights/Light.h"
#include "tests/support/GlideBoardWindow.h"
#include "tests/support/TempFolder.h"
#include "tests/terrain/DrawnTerrain.h"

namespace {

constexpr int32_t kWidth = 640, kHeight = 480;

// The sky's light at an hour: the sun's level, its elevation in degrees
// (the light comes from at least 11.25 degrees up) and the ambient.
struct SkyLight {
  const char* name;
  const char* palette;  // the palette of the hour
  float sun, elevation, ambient;
};

struct View {
  int32_t x, y, z;
  float pitch;
  int textureMode;  // 9 textured, 5 untextured
};

// Straight down on level sea in the south-west, and on the hills in the middle.
constexpr View kSea{4000, 11000, 800, 1.5707963f, 9};
constexpr View kHillsUntextured{32768, 32768, 3000, 1.5707963f, 5};

std::unique_ptr<GFXPalette> gamePalette(const char* name) {
  return std::unique_ptr<GFXPalette>(
      GFXPalette::loadFile((testsupport::gameFolder() + "/data/" + name).c_str()));
}

// The frame of the view under the light, read back in 24 bits.
// A board shows its frame once presented.
std::unique_ptr<GFXBitmap> drawView(GFXSurface* surface, bool present, const SkyLight& sky,
                                    const View& view) {
  terraintest::DrawnTerrain terrain(surface);
  QZ::Light sun;
  sun.setType(QZ::Light::kDirectional);
  sun.setColor(sky.sun, sky.sun, sky.sun);
  const float up = std::max(sky.elevation, 11.25f) * 0.0174533f;
  sun.setDirection(Point3F(0, -std::cos(up), -std::sin(up)));
  terrain.lights.addLight(&sun);
  terrain.lights.setAmbient(Point3F(sky.ambient, sky.ambient, sky.ambient));
  terrain.database.textureSetMode = view.textureMode;
  terrain.place(view.x, view.y, view.z, view.pitch);
  for (int k = 0; k < 3; ++k) {
    // As a frame of the scene: a clear picture and depth, then depth tested.
    terrain.context->lock();
    surface->begin3D();
    surface->clear(0);
    surface->getFunctionTable()->clearZBuffer(surface);
    surface->getFunctionTable()->setZMode(surface, 1);
    terrain.database.update();
    surface->end3D();
    terrain.context->unlock();
  }
  if (present) surface->present();
  std::unique_ptr<GFXBitmap> picture(GFXBitmap::create(kWidth, kHeight, 24));
  surface->copyToRGB24(picture.get());
  terrain.lights.removeLight(&sun);
  return picture;
}

std::array<double, 3> meanColour(const GFXBitmap& picture) {
  std::array<double, 3> sum{};
  for (int32_t y = 0; y < picture.height; ++y)
    for (int32_t x = 0; x < picture.width; ++x)
      for (int c = 0; c < 3; ++c) sum[size_t(c)] += picture.row(y)[3 * x + c];
  for (double& s : sum) s /= double(picture.width * picture.height);
  return sum;
}

class TerrainHardwarePictureTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    const std::string kind = GetParam();
    if (kind == "opengl") {
      ASSERT_TRUE(plat::startVideo()) << plat::videoError();
      plat::registerWindowClass({"TerrainGL", plat::defaultWindowProc, plat::cs::OwnDC});
      window = plat::createWindow("TerrainGL", "gl", plat::ws::Visible, 0, 0, kWidth, kHeight);
      ASSERT_TRUE(window);
      GFXDeviceManager::acquire(window);
      gl.reset(ogl::Surface::create(window, kWidth, kHeight));
      ASSERT_NE(gl, nullptr);
      hardware = gl.get();
    } else {
      ASSERT_TRUE(glideWindow.open("TerrainGlide", kWidth, kHeight));
      hardware = glideWindow.board();
    }
    ASSERT_NE(hardware->getKind() & 1, 0u);
    soft.reset(GFXMemSurface::create(kWidth, kHeight, 8));
  }
  void TearDown() override {
    if (gl) {
      gl.reset();
      GFXDeviceManager::release();
      plat::destroyWindow(window);
      plat::unregisterWindowClass("TerrainGL");
      plat::stopVideo();
    }
    glideWindow.close();
  }

  // The mean colour of the view on the hardware surface and on software.
  std::array<std::array<double, 3>, 2> means(const SkyLight& sky, const View& view) {
    std::unique_ptr<GFXPalette> palette = gamePalette(sky.palette);
    EXPECT_NE(palette, nullptr) << sky.palette;
    if (!palette) return {};
    std::array<std::array<double, 3>, 2> result;
    int k = 0;
    for (GFXSurface* s : {hardware, static_cast<GFXSurface*>(soft.get())}) {
      soft::renderState().reset();
      s->setPaletteAll(palette.get(), 1);
      const RectI all(0, 0, kWidth - 1, kHeight - 1);
      s->setClipRect(&all);
      std::unique_ptr<GFXBitmap> picture = drawView(s, s == hardware && !gl, sky, view);
      result[size_t(k++)] = meanColour(*picture);
    }
    return result;
  }

  plat::WindowHandle window{};
  std::unique_ptr<ogl::Surface> gl;
  testsupport::GlideBoardWindow glideWindow;
  GFXSurface* hardware = nullptr;
  std::unique_ptr<GFXSurface> soft;
};

// Noon, the morning, dusk and night, with the light the sky gives then.
constexpr SkyLight kHours[] = {
    {"noon", "skypal04.ppl", 0.85f, 70.0f, 0.2125f},
    {"morning", "skypal03.ppl", 0.8f, 25.0f, 0.2f},
    {"dusk", "skypal02.ppl", 0.55f, -1.0f, 0.2f},
    {"night", "skypal00.ppl", 0.1f, -30.0f, 0.2f},
};

TEST_P(TerrainHardwarePictureTest, LevelSeaLooksAsOnSoftwareAtEveryHour) {
  for (const SkyLight& sky : kHours) {
    SCOPED_TRACE(sky.name);
    const auto [onHardware, onSoftware] = means(sky, kSea);
    for (int c = 0; c < 3; ++c) {
      // Texels of five bits a component (255 / 32 at most below), and the
      // board's filtering.
      EXPECT_NEAR(onHardware[size_t(c)], onSoftware[size_t(c)], 8.0 + 0.06 * onSoftware[size_t(c)])
          << "component " << c;
    }
  }
}

TEST_P(TerrainHardwarePictureTest, UntexturedSquaresAreInTheirOwnColour) {
  // Under the noon sun the hills' slopes shade the colour only a little.
  const auto [onHardware, onSoftware] = means(kHours[0], kHillsUntextured);
  for (int c = 0; c < 3; ++c) {
    EXPECT_LE(onHardware[size_t(c)], onSoftware[size_t(c)] + 6.0) << "component " << c;
    EXPECT_GE(onHardware[size_t(c)], onSoftware[size_t(c)] * 0.8) << "component " << c;
  }
}

INSTANTIATE_TEST_SUITE_P(Surfaces, TerrainHardwarePictureTest, ::testing::Values("opengl", "glide"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
