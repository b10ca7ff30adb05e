#include "gfx/gl/Surface.h"

namespace ogl {

// The surface and its drawing table are not in the library yet: the device
// is listed, and opening it fails so that the display falls back.
GFXSurface* createSurface(plat::WindowHandle, int32_t, int32_t) { return nullptr; }

void surfaceCommand(GFXSurface*, int32_t, char**) {}

}  // namespace ogl
