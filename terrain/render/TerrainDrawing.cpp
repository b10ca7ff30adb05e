#include "terrain/render/TerrainDrawing.h"

#include "gfx/GFXSurface.h"
#include "shapes/camera/Camera.h"
#include "shapes/points/PointArray.h"
#include "shapes/render/RenderContext.h"

namespace {

using gfxmode::kFogNone;
using gfxmode::kFogPerVertex;
using gfxmode::kShadeNone;
using gfxmode::kShadePerVertex;

GFXSurface* contextSurface() {
  QZ::RenderContext* context = terrainDrawing().context;
  return context ? context->surface() : nullptr;
}

}  // namespace

TerrainDrawing& terrainDrawing() {
  static TerrainDrawing drawing;
  return drawing;
}

QZ::PointArray& terrainPointArray() {
  static QZ::PointArray points;
  return points;
}

void terrainSetFogRange(float start, float end) {
  TerrainDrawing& d = terrainDrawing();
  d.fogStart = start;
  d.fogEnd = end;
  d.fogScale = end > start ? 1.0f / ((end - start) * 1.02f) : 1.0f;
}

void terrainSetRenderContext(QZ::RenderContext* context) {
  terrainDrawing().context = context;
  QZ::PointArray& points = terrainPointArray();
  points.setSurface(context ? context->surface() : nullptr);
  points.setCamera(context ? context->camera() : nullptr);
  points.useTextureCoords(true);
}

void terrainSetHardwareShading(bool on) {
  if (GFXSurface* surface = contextSurface())
    surface->setShadeSource(on ? kShadePerVertex : kShadeNone);
  terrainDrawing().shading = on;
  terrainPointArray().useColors(on);
}

void terrainSetFog(bool on) {
  if (GFXSurface* surface = contextSurface()) surface->setFogSource(on ? kFogPerVertex : kFogNone);
  terrainDrawing().fog = on;
  terrainPointArray().useFog(on);
}

float terrainFogOf(float distance) {
  const TerrainDrawing& d = terrainDrawing();
  if (distance < d.fogStart) return 0.0f;
  if (distance > d.fogEnd) return 1.0f;
  const float t = (distance - d.fogStart) * d.fogScale - 1.0f;
  return 1.0f - t * t;
}
