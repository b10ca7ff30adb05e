#include "RecordingSurface.h"

#include <cassert>

namespace shapetest {

namespace {
RecordingSurface* active = nullptr;  // one recording surface at a time
}

struct RecordingEntries {
  static void addVertex(GFXSurface*, const Point3F* p, const float* uv, const float* colour,
                        uint32_t key) {
    RecordedVertex v{};
    v.x = p->x, v.y = p->y, v.q = p->z;
    v.hasUv = uv != nullptr;
    if (uv) v.u = uv[0], v.v = uv[1];
    if (colour) v.fog = colour[0], v.red = colour[1], v.green = colour[2], v.blue = colour[3];
    v.key = key;
    active->pending_.push_back(v);
  }
  static void drawPoly(GFXSurface*) {
    active->polygons.push_back({active->pending_});
    active->pending_.clear();
    active->calls.push_back("drawPoly");
  }
  static void drawLine(GFXSurface*, const Point2I* from, const Point2I* to, uint8_t colour) {
    active->lines.push_back({*from, *to, colour});
    active->calls.push_back("drawLine");
  }
  static void call(const std::string& what) { active->calls.push_back(what); }
};

RecordingSurface::RecordingSurface(int width, int height)
    : surface_(GFXMemSurface::create(width, height, 8)) {
  assert(!active);
  active = this;
  table_ = *surface_->functionTable;
  using E = RecordingEntries;
  table_.addVertexFull = E::addVertex;
  table_.drawPoly = E::drawPoly;
  table_.drawLine = E::drawLine;
  table_.setShadeSource = [](GFXSurface*, uint32_t v) { E::call("shade " + std::to_string(v)); };
  table_.setFogSource = [](GFXSurface*, uint32_t v) { E::call("fog " + std::to_string(v)); };
  table_.setAlphaSource = [](GFXSurface*, uint32_t v) { E::call("alpha " + std::to_string(v)); };
  table_.setFillMode = [](GFXSurface*, uint32_t v) { E::call("fill " + std::to_string(v)); };
  table_.setFillColorIndex = [](GFXSurface*, uint8_t c, uint32_t) {
    E::call("colour " + std::to_string(c));
  };
  table_.setShadeLevel = [](GFXSurface*, float v) { E::call("level " + std::to_string(v)); };
  table_.setTransparency = [](GFXSurface*, uint8_t v) {
    E::call("transparent " + std::to_string(v));
  };
  table_.setTexture = [](GFXSurface*, GFXBitmap*) { E::call("texture"); };
  table_.setZMode = [](GFXSurface*, int32_t v) { E::call("zmode " + std::to_string(v)); };
  table_.setConstantAlpha = [](GFXSurface*, float v) { E::call("constant " + std::to_string(v)); };
  table_.setFogLevel = [](GFXSurface*, float v) { E::call("foglevel " + std::to_string(v)); };
  surface_->functionTable = &table_;
}

RecordingSurface::~RecordingSurface() { active = nullptr; }

}  // namespace shapetest
