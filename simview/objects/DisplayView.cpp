#include "simview/objects/DisplayView.h"

#include "shapes/render/RenderContext.h"

QZ::Camera* DisplayView::camera() const { return context ? context->camera() : nullptr; }

GFXSurface* DisplayView::surface() const { return context ? context->surface() : nullptr; }

DisplayView& currentDisplayView() {
  static DisplayView view;
  return view;
}
