#pragma once
// The drawing target of the OpenGL renderer.

#include <cstdint>

#include "platform/Window.h"

class GFXSurface;

namespace ogl {

// Whether surfaces can be made and drawn on yet. Until they can, the device
// manager makes no OpenGL device, so that the display keeps the software
// renderer rather than opening a device without a surface.
inline constexpr bool kSurfacesDraw = false;

// A surface of that size on the window, or null when it cannot be made.
GFXSurface* createSurface(plat::WindowHandle window, int32_t width, int32_t height);
// The surface's commands: "flushCache" and "bilinear" (accepted, no effect).
void surfaceCommand(GFXSurface* surface, int32_t argc, char** argv);

}  // namespace ogl
