#pragma once
// A surface whose drawing table records the 3-D calls made on it and draws nothing, for the
// tests of the point array, the face renderers and mesh drawing. Its kind is chosen: bit 0 set
// lets renderers keep the state from face to face.

#include <string>
#include <vector>

#include "Core/code/Point.h"
#include "gfx/GFXFunctionTable.h"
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

class RecordingSurface : public GFXSurface {
 public:
  RecordingSurface(int width, int height, uint32_t kind = 0);
  ~RecordingSurface() override;
  GFXSurface* surface() { return this; }

  bool setPalette(GFXPalette*, int32_t, int32_t, uint8_t) override { return true; }
  void refreshPalette() override {}
  void lockSurface(uint32_t) override { calls.push_back("lockSurface"); }
  void unlockSurface() override { calls.push_back("unlockSurface"); }
  void present() override {}
  void copyFrom(GFXSurface*, const RectI*, const Point2I*) override {}
  uint32_t getKind() override { return kind_; }

  std::vector<RecordedPolygon> polygons;
  std::vector<RecordedLine> lines;
  // The state calls in order, by name and argument ("level 0.50").
  std::vector<std::string> calls;
  uint32_t fogSource = 8;
  float fogLevel = 0;

 private:
  uint32_t kind_;
  GFXFunctionTable table_{};
  std::vector<RecordedVertex> pending_;
  friend struct RecordingEntries;
};

}  // namespace shapetest
