#pragma once
// Text controls drawn with a bitmap whose frames are the glyphs, indexed by
// the characters' byte values; the underscore of a hot key is frame 95.

#include "toolbox/text/TBTextControl.h"

class TBBitmap;

class TBBitmapTextControl : public TBTextControl {
 public:
  TBBitmapTextControl(const char* text, uint32_t style, TBBitmap* font)
      : TBTextControl(text, style), font(font) {}

  // Characters beyond the frames add nothing, nor does a hot-key '&'.
  int32_t TextWidth(std::string_view text) override;
  // The tallest frame of the bitmap, whatever the text.
  int32_t TextHeight(std::string_view text) override;
  void DrawLine(std::string_view text, int32_t x, int32_t y) override;

  TBBitmap* font = nullptr;

 private:
  int32_t FrameWidth(char c) const;
  int32_t DrawChars(std::string_view text, int32_t x, int32_t y) const;
};
