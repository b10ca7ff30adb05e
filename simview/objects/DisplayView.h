#pragma once
// What the display objects draw with: the current viewport's render context
// (its surface, camera and lights) and the viewer's world position. The
// viewport fills it when it is made and resized; without a viewport the
// context is null and nothing draws.

#include "Core/code/Point.h"

class GFXSurface;
namespace QZ {
class Camera;
class RenderContext;
}  // namespace QZ

struct DisplayView {
  QZ::RenderContext* context = nullptr;
  Point3F viewPosition{0, 0, 0};
  // The display mode (0 software full screen, 1 windowed, 4 Glide, 5 OpenGL).
  int displayMode = 1;

  QZ::Camera* camera() const;
  GFXSurface* surface() const;
};

DisplayView& currentDisplayView();
