#pragma once
// The renderers are numbered three ways, and each function keeps its own
// numbers:
//   device type    (createDevice, getDeviceType, the descriptors): 0 software, 1 Glide, 5 OpenGL;
//   display mode   (the display set-up and its preferences):       0 software full screen,
//                  1 software in a window, 4 Glide, 5 OpenGL;
//   renderer kind  (the display queries the shell asks):           0 software, 1 Glide, 2 OpenGL.
// This is the one place that maps between them.

#include <cstdint>

enum class GFXRenderer { Software, Glide, OpenGL, None };

namespace gfxtypes {

inline constexpr uint32_t kSoftwareDevice = 0;
inline constexpr uint32_t kGlideDevice = 1;
inline constexpr uint32_t kOpenGLDevice = 5;

inline uint32_t deviceTypeOf(GFXRenderer r) {
  return r == GFXRenderer::Glide    ? kGlideDevice
         : r == GFXRenderer::OpenGL ? kOpenGLDevice
                                    : kSoftwareDevice;
}
inline GFXRenderer rendererOfDeviceType(uint32_t type) {
  return type == kSoftwareDevice ? GFXRenderer::Software
         : type == kGlideDevice  ? GFXRenderer::Glide
         : type == kOpenGLDevice ? GFXRenderer::OpenGL
                                 : GFXRenderer::None;
}

// Display modes.
inline int32_t displayModeOf(GFXRenderer r, bool fullScreen) {
  switch (r) {
    case GFXRenderer::Software: return fullScreen ? 0 : 1;
    case GFXRenderer::Glide: return 4;
    case GFXRenderer::OpenGL: return 5;
    default: return -1;
  }
}
inline GFXRenderer rendererOfDisplayMode(int32_t mode) {
  return mode == 0 || mode == 1 ? GFXRenderer::Software
         : mode == 4            ? GFXRenderer::Glide
         : mode == 5            ? GFXRenderer::OpenGL
                                : GFXRenderer::None;
}

// Renderer kinds (-1 for none).
inline int32_t rendererKindOf(GFXRenderer r) {
  return r == GFXRenderer::Software ? 0
         : r == GFXRenderer::Glide  ? 1
         : r == GFXRenderer::OpenGL ? 2
                                    : -1;
}
inline GFXRenderer rendererOfKind(int32_t kind) {
  return kind == 0   ? GFXRenderer::Software
         : kind == 1 ? GFXRenderer::Glide
         : kind == 2 ? GFXRenderer::OpenGL
                     : GFXRenderer::None;
}

}  // namespace gfxtypes
