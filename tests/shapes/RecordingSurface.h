#pragma once
// A memory surface whose drawing table records the 3-D calls made on it (and draws nothing),
// for the tests of the point array, the face renderers and mesh drawing.

#include <memory>
#include <string>
#include <vector>

#include "Core/code/Point.h"
#include "gfx/GFXFunctionTable.h"
#include "gfx/GFXMemSurface.h"
#include "gfx/GFXSurface.h"

namespace shapetest {

struct RecordedVertex {
  float x, y, q;
  bool hasUv;
  float u, v;
  float fog, red, green, blue;
  uint32_t key;
};

struct RecordedPolygon {
  std::vector<RecordedVertex> vertices;
};

struct RecordedLine {
  Point2I from, to;
  uint8_t colour;
};

class RecordingSurface {
 public:
  RecordingSurface(int width, int height);
  ~RecordingSurface();
  GFXSurface* surface() { return surface_.get(); }

  std::vector<RecordedPolygon> polygons;
  std::vector<RecordedLine> lines;
  // The state calls in order, by name and argument ("setShadeLevel 0.5").
  std::vector<std::string> calls;

 private:
  std::unique_ptr<GFXSurface> surface_;
  GFXFunctionTable table_{};
  std::vector<RecordedVertex> pending_;
  friend struct RecordingEntries;
};

}  // namespace shapetest
