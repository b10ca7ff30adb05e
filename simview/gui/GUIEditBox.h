#pragma once
// A single-line text field: typed characters are appended while it has the
// focus, backspace removes the last one, and the special keys are reported
// to the callback. Losing the focus reports a click, where callers read the
// text.

#include "simview/gui/GUIControl.h"

class GUIEditBox : public GUIControl {
 public:
  static constexpr uint32_t kDefaultMaxLength = 128;
  static constexpr uint32_t kCaretShownMs = 300;
  static constexpr uint32_t kCaretCycleMs = 600;

  explicit GUIEditBox(const GUIControlData& data);
  ~GUIEditBox() override;

  void draw(GFXSurface* surface, const Point2I& origin) override;
  GUIParam onMessage(void* target, uint32_t message, GUIParam p1, GUIParam p2) override;
  // The buffer always holds maxLength characters and the terminator; a
  // longer text is cut, none gives an empty one.
  void setText(const char* newText) override;
  void setMaxLength(uint32_t n);
  void typeKey(uint8_t character, uint32_t keyCode);

  int32_t caretX = 0;
  uint32_t maxLength = kDefaultMaxLength;
  uint32_t framed = 0;

 private:
  GUIParam hitTestBox(GUIParam p1, GUIParam p2);
};

bool isPrintableChar(char character);
