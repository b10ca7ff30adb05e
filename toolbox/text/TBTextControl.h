#pragma once
// A string drawn into a rectangle of the current buffer: word-wrapped,
// aligned, optionally with '&' hot-key marks. The layout works only through
// the measuring operations, so the renderers (toolkit fonts, the system's
// text, bitmap fonts) share it. The text belongs to the caller and is never
// written to: lines are handed to the renderers as ranges.

#include <cstdint>
#include <string_view>

#include "toolbox/draw/TBGeometry.h"

// Style bits.
inline constexpr uint32_t kTBTextWrap = 0x1;              // several lines; else only the first
inline constexpr uint32_t kTBTextCentreBlock = 0x2;       // the block centred horizontally
inline constexpr uint32_t kTBTextCentreVertically = 0x4;  // the block centred vertically
inline constexpr uint32_t kTBTextAlignRight = 0x10;   // lines right-aligned (in the block with 0x2)
inline constexpr uint32_t kTBTextCentreLines = 0x20;  // lines centred in the centred block
inline constexpr uint32_t kTBTextHotKeys = 0x40;      // '&' underlines the next character
inline constexpr uint32_t kTBTextOverhang = 0x80;     // one line may run below the rectangle

class TBTextControl : public TBRect {
 public:
  TBTextControl(const char* text, uint32_t style) : text(text), style(style) {}
  virtual ~TBTextControl() = default;

  // The run of characters above 32 at the start of the text: its length,
  // with its width and height.
  virtual int32_t MeasureWord(std::string_view text, int32_t* width, int32_t* height);
  // The base renderer: one pixel per character, one line for any text.
  virtual int32_t TextWidth(std::string_view text);
  virtual int32_t TextHeight(std::string_view text);
  // Lays the text out (reusing the last layout when nothing changed) and
  // draws every line.
  virtual void Draw();
  virtual void DrawLine(std::string_view text, int32_t x, int32_t y);

  int32_t GetCharWidth(char c) { return TextWidth(std::string_view(&c, 1)); }

  const char* text = nullptr;
  uint32_t style = 0;
  int32_t firstLine = 0;  // laid-out lines skipped at the top
};
