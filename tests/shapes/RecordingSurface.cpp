#include "RecordingSurface.h"

#include <cstdio>

namespace shapetest {

struct RecordingEntries {
  static RecordingSurface& of(GFXSurface* s) { return *static_cast<RecordingSurface*>(s); }
  static void call(GFXSurface* s, const std::string& what) { of(s).calls.push_back(what); }
  static std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", double(v));
    return text;
  }
  static void addVertex(GFXSurface* s, const Point3F* p, const float* uv, const float* colour,
                        uint32_t key) {
    RecordedVertex v{};
    v.x = p->x, v.y = p->y, v.q = p->z;
    v.hasUv = uv != nullptr;
    if (uv) v.u = uv[0], v.v = uv[1];
    if (colour) v.fog = colour[0], v.red = colour[1], v.green = colour[2], v.blue = colour[3];
    v.key = key;
    of(s).pending_.push_back(v);
  }
  static void drawPoly(GFXSurface* s) {
    of(s).polygons.push_back({of(s).pending_});
    of(s).pending_.clear();
    call(s, "drawPoly");
  }
  static void drawLine(GFXSurface* s, const Point2I* from, const Point2I* to, uint8_t colour) {
    of(s).lines.push_back({*from, *to, colour});
    call(s, "drawLine");
  }
};

RecordingSurface::RecordingSurface(int w, int h, uint32_t kind) : GFXSurface(nullptr), kind_(kind) {
  width = w;
  height = h;
  using E = RecordingEntries;
  table_.addVertexFull = E::addVertex;
  table_.drawPoly = E::drawPoly;
  table_.drawLine = E::drawLine;
  table_.begin3D = [](GFXSurface* s) { E::call(s, "begin3D"); };
  table_.end3D = [](GFXSurface* s) { E::call(s, "end3D"); };
  table_.setShadeSource = [](GFXSurface* s, uint32_t v) {
    E::call(s, "shade " + std::to_string(v));
  };
  table_.setFogSource = [](GFXSurface* s, uint32_t v) {
    E::of(s).fogSource = v;
    E::call(s, "fog " + std::to_string(v));
  };
  table_.getFogSource = [](GFXSurface* s) { return E::of(s).fogSource; };
  table_.setFogLevel = [](GFXSurface* s, float v) {
    E::of(s).fogLevel = v;
    E::call(s, "fogLevel " + E::number(v));
  };
  table_.getFogLevel = [](GFXSurface* s) { return E::of(s).fogLevel; };
  table_.setAlphaSource = [](GFXSurface* s, uint32_t v) {
    E::call(s, "alpha " + std::to_string(v));
  };
  table_.setConstantAlpha = [](GFXSurface* s, float v) { E::call(s, "constant " + E::number(v)); };
  table_.setFillMode = [](GFXSurface* s, uint32_t v) { E::call(s, "fill " + std::to_string(v)); };
  table_.setFillColorIndex = [](GFXSurface* s, uint8_t c, uint32_t) {
    E::call(s, "colour " + std::to_string(c));
  };
  table_.setShadeLevel = [](GFXSurface* s, float v) { E::call(s, "level " + E::number(v)); };
  table_.setTransparency = [](GFXSurface* s, uint8_t v) {
    E::call(s, "transparent " + std::to_string(v));
  };
  table_.setTextureOption = [](GFXSurface* s, uint8_t v) {
    E::call(s, "option " + std::to_string(v));
  };
  table_.setTexture = [](GFXSurface* s, GFXBitmap*) { E::call(s, "texture"); };
  table_.setTextureWrap = [](GFXSurface* s, uint8_t v) { E::call(s, "wrap " + std::to_string(v)); };
  table_.setZMode = [](GFXSurface* s, int32_t v) { E::call(s, "zmode " + std::to_string(v)); };
  table_.setFillColor = [](GFXSurface* s, const float* rgb) {
    E::call(s,
            "fill colour " + E::number(rgb[0]) + " " + E::number(rgb[1]) + " " + E::number(rgb[2]));
  };
  table_.setFogColorIndex = [](GFXSurface* s, uint8_t c) {
    E::call(s, "fog colour " + std::to_string(c));
  };
  table_.drawPoint = [](GFXSurface* s, const Point2I* at, float, uint8_t c) {
    E::call(s, "point " + std::to_string(at->x) + " " + std::to_string(at->y) + " " +
                   std::to_string(c));
  };
  functionTable = &table_;
}

RecordingSurface::~RecordingSurface() = default;

}  // namespace shapetest
