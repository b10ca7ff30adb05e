#pragma once
// The push button, the static text and the picture.

#include "simview/gui/GUIControl.h"

class GUIButton : public GUIControl {
 public:
  using GUIControl::GUIControl;
  void draw(GFXSurface* surface, const Point2I& origin) override;
};

class GUIText : public GUIControl {
 public:
  using GUIControl::GUIControl;
  void draw(GFXSurface* surface, const Point2I& origin) override;
};

class GUIBitmap : public GUIControl {
 public:
  using GUIControl::GUIControl;
  void draw(GFXSurface* surface, const Point2I& origin) override;
  void setBitmap(GFXBitmap* picture) override;
  GFXBitmap* bitmap = nullptr;  // not owned
};

// Swaps the font's colours for the control's while it draws.
class GUIFontColours {
 public:
  GUIFontColours(GFXFont* font, int32_t fore, int32_t back);
  ~GUIFontColours();
  GUIFontColours(const GUIFontColours&) = delete;
  GUIFontColours& operator=(const GUIFontColours&) = delete;

 private:
  GFXFont* font_;
  int32_t fore_, back_;
};
