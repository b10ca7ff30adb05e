#pragma once
// Text controls drawn with toolkit fonts: a font of the control's own, or
// the current buffer's default font; with neither, nothing is measured or
// drawn.

#include "toolbox/text/TBTextControl.h"

class TBFont;

class TBFontTextControl : public TBTextControl {
 public:
  TBFontTextControl(const char* text, uint32_t style, TBFont* font = nullptr)
      : TBTextControl(text, style), font(font) {}

  // The full last glyph counts; with hot keys each '&' mark ("&&" once)
  // takes away the width it adds.
  int32_t TextWidth(std::string_view text) override;
  int32_t TextHeight(std::string_view text) override;
  void DrawLine(std::string_view text, int32_t x, int32_t y) override;

  TBFont* font = nullptr;

 private:
  TBFont* UsedFont() const;
};
