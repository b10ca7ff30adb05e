// Feeds any bytes to the sky's files as the flight loads them: as the hour's
// palette (its colours of every hour, then the screen's palette and haze),
// as the sun's bitmap (drawn ahead of the viewer by the software renderer)
// and as the clouds' texture (a sheet of clouds made with it).
#include <cstdint>
#include <memory>
#include <string>

#include "Core/code/ResourceManager.h"
#include "Core/code/ResourceStream.h"
#include "fuzz/FuzzFiles.h"
#include "gfx/GFXMemSurface.h"
#include "gfx/GFXPalette.h"
#include "shapes/camera/Camera.h"
#include "shapes/render/RenderContext.h"
#include "simview/scene/SimViewport.h"
#include "simview/sky/CelestialRender.h"
#include "simview/sky/SkyPalette.h"
#include "world/clouds/CloudSheet.h"
#include "world/sky/PlanetaryObject.h"
#include "world/sky/SunMoon.h"

namespace {

constexpr float kFar = 13000000.0f;  // metres: the sphere of the sky

// The palette stays the holder's while the surface draws with it, as the
// sky's own holder keeps it.
void hourPalette(GFXPaletteHolder& holder, GFXSurface& surface) {
  holder.load("skypal02.ppl");
  GFXPalette* palette = holder.get();
  if (!palette) return;
  skypalette::HourColours colours;
  skypalette::buildHourColours(*palette, colours);
  surface.setPaletteAll(palette, 1);
  surface.getFunctionTable()->setFogColorIndex(&surface, uint8_t(palette->hazeColourIndex & 0xff));
}

void sunAhead(SimViewport& viewport, GFXSurface& surface) {
  Sun sun;
  if (!sun.hasBitmap()) return;
  sun.setPosition(Point3F(kFar * 0.05f, kFar, kFar * 0.02f));
  viewport.getRenderContext()->lock();
  skyview::renderPlanetary(sun, *viewport.getCamera(), surface);
  viewport.getRenderContext()->unlock();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool searched = [] {
    ResourceStream::addSearchPath(fuzzScratchFolder().c_str());
    return true;
  }();
  (void)searched;
  for (const char* name : {"skypal02.ppl", "Sun.bmp", "scud0.bmp"})
    fuzzWriteFile(fuzzScratchFile(name), data, size);
  // A manager of its own each run: it keeps what it loaded.
  ResourceManager resources;
  resources.setSearchPath(fuzzScratchFolder().c_str());
  PlanetaryObject::setResources(&resources);
  CloudSheet::setResources(&resources);

  GFXPaletteHolder palette;  // outlives the surface that draws with it
  std::unique_ptr<GFXSurface> surface(GFXMemSurface::create(320, 240, 8));
  std::unique_ptr<SimViewport> viewport(
      surface ? SimViewport::create(surface.get(), nullptr, 1.2f, 0.06f, true) : nullptr);
  if (viewport && viewport->resize(320, 240)) {
    TMat3F identity;
    viewport->getCamera()->setTransform(identity.identity());
    hourPalette(palette, *surface);
    sunAhead(*viewport, *surface);
  }
  { CloudSheet clouds("scud0.bmp", 3048.0f); }
  viewport.reset();
  surface.reset();
  PlanetaryObject::setResources(nullptr);
  CloudSheet::setResources(nullptr);
  return 0;
}
