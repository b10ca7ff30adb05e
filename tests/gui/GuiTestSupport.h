#pragma once
// A surface that records the 2-D drawing made on it as text lines, a font
// of fixed metrics that needs no glyph sheets, and a callback that logs
// every notification.

#include <cstring>
#include <string>
#include <vector>

#include "gfx/GFXFont.h"
#include "gfx/GFXFunctionTable.h"
#include "gfx/GFXSurface.h"
#include "simview/gui/GuiTypes.h"

namespace guitest {

class RecordingSurface : public GFXSurface {
 public:
  RecordingSurface(int32_t w, int32_t h);
  bool setPalette(GFXPalette*, int32_t, int32_t, uint8_t) override { return true; }
  void refreshPalette() override {}
  void lockSurface(uint32_t) override {}
  void unlockSurface() override {}
  void present() override {}
  void copyFrom(GFXSurface*, const RectI*, const Point2I*) override {}

  std::vector<std::string> calls;

 private:
  GFXFunctionTable table_{};
};

// Every character 6 pixels wide, lines 8 high.
class FixedFont : public GFXFont {
 public:
  static constexpr int32_t kCharWidth = 6, kLineHeight = 8;
  FixedFont() {
    height = kLineHeight;
    width = kCharWidth;
    baseline = kLineHeight;
  }
  int32_t getStringHeight(const char*) override { return kLineHeight; }
  int32_t getStringWidth(const char* s) override {
    return s ? int32_t(std::strlen(s)) * kCharWidth : 0;
  }
  void setForeColor(int32_t c) override { foreColour = c; }
  void setBackColor(int32_t c) override { backColour = c; }
};

struct Notification {
  void* object;
  uint32_t message;
  GUIParam p1, p2;
};

// The notifications since the last clear, from every object using `logCallback`.
std::vector<Notification>& notifications();
int32_t logCallback(void* object, uint32_t message, GUIParam p1, GUIParam p2);
// The messages of the notifications about one object, in order.
std::vector<uint32_t> messagesAbout(const void* object);
int countOf(const void* object, uint32_t message);

}  // namespace guitest
