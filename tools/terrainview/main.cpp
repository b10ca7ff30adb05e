// terrainview DATA_FOLDER TERRAIN OUT.bmp X Y Z PITCH HEADING [WIDTH HEIGHT]: draws the
// terrain file (from the data folder, with its grids and tiles beside it) with the software
// renderer from (X, Y, Z) in metres, pitched down PITCH degrees and heading HEADING degrees
// (0 north, 90 east), into a 24-bit Windows bitmap of 800 x 600 pixels (or the size given).

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "gfx/GFXBitmap.h"
#include "gfx/GFXMemSurface.h"
#include "gfx/GFXPalette.h"
#include "gfx/GFXSurface.h"
#include "shapes/camera/Camera.h"
#include "shapes/lights/LightSet.h"
#include "shapes/render/RenderContext.h"
#include "terrain/database/TerrainDatabase.h"
#include "terrain/files/TrnFileIO.h"
#include "terrain/render/TerrainDrawing.h"
#include "terrain/render/TerrainRender.h"
#include "terrain/render/TerrainTexture.h"
#include "tools/common/ParseNumber.h"

namespace {

// A palette index, not a colour, because the surface drawn on has 8 bits a pixel.
constexpr uint8_t kSkyColour = 13;
constexpr float kDegrees = 3.14159265f / 180.0f;
constexpr int kFrames = 8;  // enough for the level of detail to settle

// Accepts the text only if all of it is one finite number. "12m" fails because parsing stops at
// the m, an empty text because nothing is consumed, and "nan" or an overflowing "1e99" at the
// isfinite test.
bool number(const char* text, float* out) {
  char* end = nullptr;
  *out = std::strtof(text, &end);
  return end != text && *end == '\0' && std::isfinite(*out);
}

}  // namespace

int main(int argc, char** argv) {
  // The program name counts, so eight arguments make 9, and the optional size, given whole or not
  // at all, makes 11.
  if (argc != 9 && argc != 11) {
    std::fprintf(argc == 2 && std::strcmp(argv[1], "--help") == 0 ? stdout : stderr,
                 "usage: terrainview DATA_FOLDER TERRAIN OUT.bmp X Y Z PITCH HEADING [WIDTH "
                 "HEIGHT]\nDraws the terrain from (X, Y, Z) metres, pitched down PITCH degrees, "
                 "heading HEADING degrees\n(0 north, 90 east), into a 24-bit bitmap (800 x 600 "
                 "unless given).\n");
    return argc == 2 && std::strcmp(argv[1], "--help") == 0 ? 0 : 1;
  }
  const std::string data = argv[1], terrainName = argv[2], out = argv[3];
  float x, y, z, pitch, heading;
  int width = 800, height = 600;
  if (!number(argv[4], &x) || !number(argv[5], &y) || !number(argv[6], &z) ||
      !number(argv[7], &pitch) || !number(argv[8], &heading) ||
      (argc == 11 && (!tools::parseNumber(argv[9], 16, 4096, &width) ||
                      !tools::parseNumber(argv[10], 16, 4096, &height)))) {
    std::fprintf(stderr, "terrainview: bad number\n");
    return 1;
  }
  std::unique_ptr<GFXPalette> palette(GFXPalette::loadFile((data + "/skypal04.ppl").c_str()));
  if (!palette) {
    std::fprintf(stderr, "terrainview: no palette %s/skypal04.ppl\n", data.c_str());
    return 1;
  }
  // Declared after the palette, whose pointer it receives, and before the context that draws on
  // it; locals are destroyed in reverse, so each outlives its user.
  std::unique_ptr<GFXSurface> surface(GFXMemSurface::create(width, height, 8));
  if (!surface) return 1;
  surface->setPaletteAll(palette.get(), 1);

  // A half angle of 30 degrees gives a view 60 degrees wide. At distance 1 the half width is tan
  // 30 = 0.577, and at 800 x 600 the half height is 0.577 x 600 / 800 = 0.433, which keeps the
  // pixels square.
  const float nearDistance = 1.0f, halfWidth = nearDistance * std::tan(30.0f * kDegrees);
  const float halfHeight = halfWidth * float(height) / float(width);
  QZ::PerspectiveCamera camera(RectI(0, 0, width, height),
                               RectF(-halfWidth, halfHeight, halfWidth, -halfHeight), nearDistance,
                               100000.0f);
  QZ::LightSet lights;
  QZ::RenderContext context(surface.get(), &camera, &lights);

  TerrainDatabase database;
  database.fileKind = kTrnFileHost;
  terrainSetFogRange(5000.0f, 50000.0f);
  database.createRenderer(kRendererKindDrawing);
  if (!database.renderer()) return 1;
  TerrainView view;
  view.camera = &camera;
  view.surface = surface.get();
  view.renderContext = &context;
  // The renderer has to be created before it can take the view, and gets camera, surface and
  // context here, ahead of the terrain load. It is handed pointers to locals, which must stay
  // alive as long as it draws.
  database.renderer()->setView(view);
  database.setDetail(5);
  database.textureSetMode = 9;
  // A terrain that loads but has no grids counts as a failure too, as there would be nothing to
  // draw.
  if (!database.loadTerrain((data + "/" + terrainName).c_str()) || database.gridCount() == 0) {
    std::fprintf(stderr, "terrainview: cannot load %s/%s\n", data.c_str(), terrainName.c_str());
    return 1;
  }
  if (!database.textures()->loadTextures(1))
    std::fprintf(stderr, "terrainview: some tiles did not load; they are drawn plain\n");
  database.setWarmUpPasses(6);
  // Heading turns about z (clockwise from north); the pitch tips the view down.
  database.renderer()->setCameraTransform(int32_t(x), int32_t(y), int32_t(z), -pitch * kDegrees,
                                          0.0f, -heading * kDegrees);
  int32_t triangles = 0;
  // The same view is drawn again and again while the database updates its detail. Each pass clears
  // the surface first, so only the last one reaches the picture, and triangles holds that pass's
  // count.
  for (int frame = 0; frame < kFrames; ++frame) {
    // Drawing nests inside the lock: begin3D and end3D both fall between lock and unlock, and the
    // copy to 24 bits below takes the lock again.
    context.lock();
    surface->clear(kSkyColour);
    surface->begin3D();
    triangles = database.update();
    surface->end3D();
    context.unlock();
  }
  std::unique_ptr<GFXBitmap> picture(GFXBitmap::create(width, height, 24));
  context.lock();
  surface->copyToRGB24(picture.get());
  context.unlock();
  // The height is looked up while the terrain is still loaded, so this must stay above releaseAll.
  // The line appears before the file is written and is no sign that the write succeeded.
  std::printf("terrainview: %s, %d triangles, height below %.1f m\n", out.c_str(), triangles,
              double(database.heightAt(int32_t(x), int32_t(y))));
  // The terrain is released while the surface, camera and context are still alive, and the render
  // context is then set to null so that no pointer to this function's local is left behind.
  database.releaseAll();
  terrainSetRenderContext(nullptr);
  if (!writeBitmapToFile(picture.get(), out.c_str(), GFXBitmap::kWriteWindows)) {
    std::fprintf(stderr, "terrainview: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
