// Lines of the point array: clipped like polygon edges, drawn by the surface's line entry, or as
// a thin polygon while the surface sorts by depth.

#include <cmath>

#include "gfx/GFXSurface.h"
#include "shapes/points/PointArray.h"

namespace QZ {

namespace {

using namespace visibility;

constexpr float kHalfLineWidth = 0.5f;       // pixels either side of a sorted line
constexpr uint32_t kRawColour = 0xFFFFFFFF;  // the fill colour as it stands, unshaded
using gfxmode::kAlphaOpaque;
using gfxmode::kFillSolid;
using gfxmode::kShadeNone;

}  // namespace

void PointArray::drawLine(int a, int b, uint8_t colour) {
  const int size = count();
  if (a < 0 || b < 0 || a >= size || b >= size || !surface_) return;
  for (uint32_t plane = kNear; plane <= kBelow; plane <<= 1) {
    bool aOutside = (points_[size_t(a)].flags & plane) != 0;
    bool bOutside = (points_[size_t(b)].flags & plane) != 0;
    if (aOutside && bOutside) return;
    if (aOutside)
      a = clipEdge(b, a, plane);
    else if (bOutside)
      b = clipEdge(a, b, plane);
  }
  const TransformedPoint& from = points_[size_t(a)];
  const TransformedPoint& to = points_[size_t(b)];
  if (!(from.flags & kProjected) || !(to.flags & kProjected)) return;
  if (linesAsPolygons_) {
    drawLineAsPolygon(from, to, colour);
    return;
  }
  const Point2I start{int32_t(std::lround(from.screenX)), int32_t(std::lround(from.screenY))};
  const Point2I end{int32_t(std::lround(to.screenX)), int32_t(std::lround(to.screenY))};
  surface_->getFunctionTable()->drawLine(surface_, &start, &end, colour);
}

void PointArray::drawLineAsPolygon(const TransformedPoint& a, const TransformedPoint& b,
                                   uint8_t colour) {
  float dx = b.screenX - a.screenX, dy = b.screenY - a.screenY;
  float length = std::sqrt(dx * dx + dy * dy);
  // Across the line; a point-long line becomes a pixel-wide square.
  float nx = length > 0 ? -dy / length * kHalfLineWidth : 0;
  float ny = length > 0 ? dx / length * kHalfLineWidth : kHalfLineWidth;
  float ax = length > 0 ? 0 : kHalfLineWidth;  // along, for the point-long line
  Point3F corners[4] = {{a.screenX + nx - ax, a.screenY + ny, a.depth},
                        {b.screenX + nx + ax, b.screenY + ny, b.depth},
                        {b.screenX - nx + ax, b.screenY - ny, b.depth},
                        {a.screenX - nx - ax, a.screenY - ny, a.depth}};
  for (Point3F& c : corners) {
    c.x = std::fmin(std::fmax(c.x, clipRect_.x0 - kHalfLineWidth), clipRect_.x1 + kHalfLineWidth);
    c.y = std::fmin(std::fmax(c.y, clipRect_.y0 - kHalfLineWidth), clipRect_.y1 + kHalfLineWidth);
  }
  // Front faces are clockwise on the screen (y grows downwards): turn the quad round if not.
  float area = (corners[2].x - corners[1].x) * (corners[0].y - corners[1].y) -
               (corners[2].y - corners[1].y) * (corners[0].x - corners[1].x);
  GFXFunctionTable* table = surface_->getFunctionTable();
  table->setFillMode(surface_, kFillSolid);
  table->setShadeSource(surface_, kShadeNone);
  table->setAlphaSource(surface_, kAlphaOpaque);
  table->setFillColorIndex(surface_, colour, kRawColour);
  const float shade[5] = {0, 1, 1, 1, 1};
  for (int i = 0; i < 4; i++) {
    const Point3F& c = corners[area > 0 ? i : 3 - i];
    table->addVertexFull(surface_, &c, nullptr, shade, 0);
  }
  table->drawPoly(surface_);
}

}  // namespace QZ
