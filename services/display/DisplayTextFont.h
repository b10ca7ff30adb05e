#pragma once
// What the text layout needs of a font: the advance of each character, the
// spacing added after every character and the line height. A fixed-width
// font advances every character by the same width.

#include <cstddef>
#include <cstdint>

class GFXFont;

class DisplayTextFont {
 public:
  virtual ~DisplayTextFont() = default;
  virtual int32_t charWidth(uint8_t c) const = 0;
  virtual bool isFixedWidth() const = 0;
  virtual int32_t fixedWidth() const = 0;
  virtual int32_t spacing() const = 0;
  virtual int32_t lineHeight() const = 0;
  // The font whose glyphs a surface draws; null for a font of widths only.
  virtual GFXFont* glyphs() const { return nullptr; }

  // What one character takes on a line: its width plus the spacing.
  int32_t advance(uint8_t c) const {
    return (isFixedWidth() ? fixedWidth() : charWidth(c)) + spacing();
  }
};

// Where the wrapped text is drawn: one line of plain characters at the pen.
class DisplayTextCanvas {
 public:
  virtual ~DisplayTextCanvas() = default;
  virtual void drawTextLine(int32_t x, int32_t y, const DisplayTextFont& font, const char* text,
                            size_t length) = 0;
};
