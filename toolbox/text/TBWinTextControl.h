#pragma once
// Text controls in the system's text, for when a toolkit font or bitmap
// font is missing. There is no system text renderer here: the system's font
// is a toolkit font of ours set once as the default, and a control may name
// another. Lines are drawn as they stand ('&' has no meaning) in the
// buffer's current colour; the text's extent becomes a dirty rectangle of a
// buffer that keeps them. Without any font nothing is measured or drawn.

#include "toolbox/text/TBTextControl.h"

class TBFont;

class TBWinTextControl : public TBTextControl {
 public:
  TBWinTextControl(const char* text, uint32_t style, TBFont* font = nullptr)
      : TBTextControl(text, style), font(font) {}

  int32_t TextWidth(std::string_view text) override;
  int32_t TextHeight(std::string_view text) override;
  void DrawLine(std::string_view text, int32_t x, int32_t y) override;

  // The font of controls that name none; holds a reference (null drops it).
  static void SetDefaultFont(TBFont* font);
  static TBFont* DefaultFont();

  TBFont* font = nullptr;

 private:
  TBFont* UsedFont() const;
};
