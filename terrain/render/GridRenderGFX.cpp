// One grid's vertices through the terrain's point array, and its leaves'
// fans submitted as triangles.
#include <algorithm>
#include <cmath>

#include "gfx/GFXSurface.h"
#include "shapes/UnitNormalTable.h"
#include "shapes/camera/Camera.h"
#include "shapes/lights/LightSet.h"
#include "shapes/points/PointArray.h"
#include "shapes/render/RenderContext.h"
#include "terrain/render/TerrainDrawing.h"
#include "terrain/render/TerrainRenderGFX.h"

namespace {

using gfxmode::kShadeNone;
using gfxmode::kShadePerVertex;

// The palette of the hour already darkens the terrain's textures for the
// time of day, on every surface. The sky's light on top of it would darken
// the terrain a second time (at dusk the sea went nearly black under a
// bright sky), so a vertex keeps only its light relative to level ground
// in the same light: the sea looks as on the software surface, and slopes
// facing away from the sun fall into shade.
void shadeRelief(const QZ::LightSet& lights, const Point3F& position, QZ::TransformedPoint& point) {
  Point3F level;
  lights.computeColorLocal(position, Point3F(0, 0, 1), level);
  auto relative = [](float lit, float flat) {
    return flat > 0.0f ? std::min(lit / flat, 1.0f) : 1.0f;
  };
  point.red = relative(point.red, level.x);
  point.green = relative(point.green, level.y);
  point.blue = relative(point.blue, level.z);
}

}  // namespace

void GridRenderGFX::setVertex(int index, const Point3F& world, int rampIndex) {
  if (vertices_.size() != marks_.size()) vertices_.assign(marks_.size(), Vertex{});
  if (index < 0 || size_t(index) >= vertices_.size()) return;
  vertices_[size_t(index)] = {world, gfx_.rampColour(rampIndex)};
}

void GridRenderGFX::setNormals(const uint8_t* normals) { terrainDrawing().normals = normals; }

void GridRenderGFX::transformMarked() {
  const TerrainDrawing& drawing = terrainDrawing();
  QZ::PointArray& points = terrainPointArray();
  QZ::Camera* camera = gfx_.camera();
  QZ::LightSet* lights = drawing.shading && drawing.context ? drawing.context->lights() : nullptr;
  if (lights) {
    // The terrain lies in world coordinates: its object frame is the world's.
    TMat3F identity;
    identity.identity();
    lights->prepareForObject(Point3F(0, 0, 0), 0.0f, identity);
  }
  points.reset();
  if (vertices_.size() != marks_.size()) return;
  const std::vector<uint32_t>& marked = markedInOrder();
  scratch_.clear();
  for (const uint32_t k : marked) scratch_.push_back(vertices_[k].position);
  if (scratch_.empty()) return;
  const int first = points.addPoints(int(scratch_.size()), scratch_.data(), nullptr);
  const Point3F eye = camera ? camera->cameraMatrix().translation : Point3F(0, 0, 0);
  int next = first;
  for (const uint32_t k : marked) {
    const int index = next++;
    marks_[k] = uint16_t(index);
    if (!drawing.fog && !drawing.shading) continue;
    QZ::TransformedPoint& point = points.getPoint(index);
    const Vertex& vertex = vertices_[k];
    point.red = vertex.colour.red, point.green = vertex.colour.green,
    point.blue = vertex.colour.blue;
    if (drawing.fog) {
      const Point3F d = vertex.position - eye;
      point.distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
      point.fog = terrainFogOf(point.distance);
    }
    if (lights && drawing.normals) {
      points.lightPoint(*lights, index, vertex.position, kUnitNormalTable[drawing.normals[k]]);
      shadeRelief(*lights, vertex.position, point);
    }
  }
}

void GridRenderGFX::drawFan(const FanRecord* records, int count) {
  if (count < 3) return;
  QZ::PointArray& points = terrainPointArray();
  float uv[2 * kFanPoints];
  for (int k = 0; k < count; ++k) uv[2 * k] = records[k].u, uv[2 * k + 1] = records[k].v;
  points.setTextureCoords(uv, count);
  if (GFXSurface* surface = gfx_.surface())
    surface->setShadeSource((surface->getKind() & 1) ? kShadePerVertex : kShadeNone);
  // The fan runs counter-clockwise seen from above; the table draws the
  // triangles that face it clockwise on the screen, so each goes in reverse.
  const int32_t centre = marks_[records[0].vertex];
  for (int k = 1; k + 1 < count; ++k) {
    const QZ::PointArray::VertexRef triangle[3] = {{centre, 0},
                                                   {int32_t(marks_[records[k + 1].vertex]), k + 1},
                                                   {int32_t(marks_[records[k].vertex]), k}};
    points.drawTriangle(triangle, 0);
  }
  points.setTextureCoords(nullptr, 0);
}
