#include "gfx/GFXDeviceManager.h"

#include <new>

#include "gfx/GFXDeviceTypes.h"
#include "gfx/GFXFullScreenSurface.h"
#include "gfx/GFXMemSurface.h"
#include "gfx/GFXSoftwareDevice.h"
#include "gfx/gl/EntryPoints.h"
#include "gfx/gl/OGLDevice.h"
#include "gfx/gl/Surface.h"
#include "gfx/glide/GlideDevice.h"

GFXDeviceManager GFXDeviceManager::instance;

namespace {
int32_t references = 0;
bool displayWasBound = false;
}  // namespace

// The display and OpenGL are bound at the first reference; the Glide board
// is probed when the devices are enumerated. The software texture cache starts with
// its dither at 0.5 and keeps the level a device command last gave it.
GFXDeviceManager* GFXDeviceManager::acquire(plat::WindowHandle window) {
  if (references++ == 0) {
    displayWasBound = GFXFullScreenSurface::bindDisplay(window);
    ogl::bindOpenGL();
  }
  return &instance;
}

void GFXDeviceManager::release() {
  if (references == 0) return;
  if (--references != 0) return;
  ogl::unbindOpenGL();
  if (displayWasBound) {
    GFXFullScreenSurface::unbindDisplay();
    displayWasBound = false;
  }
}

int32_t GFXDeviceManager::referenceCount() { return references; }

void GFXDeviceManager::enumerateDevices(int32_t* count, GFXDeviceDesc** list) {
  *count = 0;
  *list = descriptors;
  if (describeSoftwareDevice(&descriptors[*count])) ++*count;
  if (glide::describeGlideDevice(&descriptors[*count])) ++*count;
  if (ogl::describeOpenGLDevice(&descriptors[*count])) ++*count;
}

GFXDevice* GFXDeviceManager::createDevice(uint32_t type, uint32_t, plat::WindowHandle owner,
                                          plat::WindowHandle window) {
  switch (gfxtypes::rendererOfDeviceType(type)) {
    case GFXRenderer::Software: return new (std::nothrow) GFXSoftwareDevice(owner, window);
    case GFXRenderer::OpenGL:
      return ogl::kSurfacesDraw ? ogl::Device::create(owner, window) : nullptr;
    case GFXRenderer::Glide:
      return glide::probed() ? new (std::nothrow) glide::Device(owner, window) : nullptr;
    default: return nullptr;
  }
}

void GFXDeviceManager::destroyDevice(GFXDevice* device) { delete device; }

GFXRenderStats* GFXDeviceManager::getRenderStats() { return &stats; }

GFXRenderOptions* GFXDeviceManager::getRenderOptions() { return &options; }

GFXSurface* GFXDeviceManager::createMemSurface(GFXBitmap* bitmap) {
  return GFXMemSurface::fromBitmap(bitmap);
}

void GFXDeviceManager::destroySurface(GFXSurface* surface) { delete surface; }
