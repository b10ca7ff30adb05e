#pragma once
// What every grid draws with: the terrain's own transformed-point array,
// the render context, the fog range and the fog and shading switches, and
// the packed normals of the grid being drawn.

#include <cstdint>

namespace QZ {
class PointArray;
class RenderContext;
}  // namespace QZ

struct TerrainDrawing {
  QZ::RenderContext* context = nullptr;
  float fogStart = 15000.0f;
  float fogEnd = 15000.0f;
  float fogScale = 1.0f;
  bool fog = false;
  bool shading = false;
  const uint8_t* normals = nullptr;
};

TerrainDrawing& terrainDrawing();
QZ::PointArray& terrainPointArray();

void terrainSetFogRange(float start, float end);
// Binds the point array to the context's surface and camera, with texture coordinates.
void terrainSetRenderContext(QZ::RenderContext* context);
// Per-vertex shading (from the colour ramp lit by the sample normals) on or off.
void terrainSetHardwareShading(bool on);
void terrainSetFog(bool on);

// The fog of a point at a distance from the camera: 0 up to the fog start,
// rising to just below 1 at the fog end, 1 beyond.
float terrainFogOf(float distance);
