#pragma once
// The controls the program adds at start-up: bitmap, menu and texture
// buttons, two multi-pass text labels, and the slider, radio group, check
// box and group frame of the menu rooms. Their values are plain fields the
// owner reads after a press or a click.

#include "simview/gui/GUIBasicControls.h"

class GUIBitmapButton : public GUIControl {
 public:
  using GUIControl::GUIControl;
  void draw(GFXSurface* surface, const Point2I& origin) override;
  // Colour 0 of the face is transparent for the pointer.
  bool hitTest(const Point2I& origin, const Point2I& point) override;
  GUIParam onMessage(void* target, uint32_t message, GUIParam p1, GUIParam p2) override;
  void setBitmap(GFXBitmap* picture) override;
  GFXBitmap* bitmap = nullptr;
};

class GUIMenuButton : public GUIBitmapButton {
 public:
  using GUIBitmapButton::GUIBitmapButton;
  void draw(GFXSurface* surface, const Point2I& origin) override;
  GFXBitmap* pressedBitmap = nullptr;
  GFXBitmap* disabledBitmap = nullptr;
};

class GUITextureButton : public GUIBitmapButton {
 public:
  using GUIBitmapButton::GUIBitmapButton;
  void draw(GFXSurface* surface, const Point2I& origin) override;
};

class GUIMultiColorText : public GUIControl {
 public:
  using GUIControl::GUIControl;
  void draw(GFXSurface* surface, const Point2I& origin) override;
  static constexpr int32_t kPassOff = -1;
  int32_t secondColor = kPassOff;  // the extra passes start switched off
  int32_t thirdColor = kPassOff;
  int32_t passOffset = 1;

 protected:
  virtual void drawPass(GFXSurface* surface, const RectI& box);
};

class GUIMultiColorBlockText : public GUIMultiColorText {
 public:
  using GUIMultiColorText::GUIMultiColorText;

 protected:
  void drawPass(GFXSurface* surface, const RectI& box) override;  // word-wrapped
};

class GUISliderControl : public GUIBitmap {
 public:
  explicit GUISliderControl(const GUIControlData& data);
  void draw(GFXSurface* surface, const Point2I& origin) override;
  GUIParam onMessage(void* target, uint32_t message, GUIParam p1, GUIParam p2) override;
  void setHorizontal(bool on) { horizontal = on; }

  int32_t position = 0;  // pixels along the track
  Point2I thumbHotSpot{0, 0};
  Point2I trackOrigin{0, 0};
  int32_t range = 100;
  uint32_t horizontal = 1;
  GFXBitmap* thumbBitmap = nullptr;
  GFXBitmap* pressedThumbBitmap = nullptr;
  uint32_t dragging = 0;
};

class GUIRadioControl : public GUIBitmap {
 public:
  static constexpr uint32_t kOptionSize = 44;  // 43 characters and the terminator

  using GUIBitmap::GUIBitmap;
  ~GUIRadioControl() override;
  void draw(GFXSurface* surface, const Point2I& origin) override;
  GUIParam onMessage(void* target, uint32_t message, GUIParam p1, GUIParam p2) override;
  void setOptionCount(uint32_t n);
  void setOptionText(uint32_t i, const char* optionText);
  void setRowHeight(int32_t h);
  void setBitmaps(GFXBitmap* unselected, GFXBitmap* selectedMarker) {
    bitmap = unselected;
    selectedBitmap = selectedMarker;
  }
  // The option that `selected` names, or -1: a press on the lower edge
  // selects optionCount, which is no option.
  int32_t selectedOption() const;

  char (*options)[kOptionSize] = nullptr;
  int32_t rowHeight = 0;
  uint32_t optionCount = 0;
  int32_t selected = 0;
  int32_t hoverOption = -1;
  GFXBitmap* selectedBitmap = nullptr;

 private:
  int32_t markerWidth() const;
};

class GUICheckBoxControl : public GUIBitmap {
 public:
  using GUIBitmap::GUIBitmap;
  void draw(GFXSurface* surface, const Point2I& origin) override;
  GUIParam onMessage(void* target, uint32_t message, GUIParam p1, GUIParam p2) override;
  void setBitmaps(GFXBitmap* unchecked, GFXBitmap* checkedBox) {
    bitmap = unchecked;
    checkedBitmap = checkedBox;
  }
  uint32_t checked = 0;
  GFXBitmap* checkedBitmap = nullptr;
};

class GUIGroupControl : public GUIText {
 public:
  using GUIText::GUIText;
  void draw(GFXSurface* surface, const Point2I& origin) override;
};
