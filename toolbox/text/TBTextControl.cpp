#include "toolbox/text/TBTextControl.h"

#include "toolbox/text/TBTextLayout.h"

int32_t TBTextControl::MeasureWord(std::string_view text, int32_t* width, int32_t* height) {
  size_t length = 0;
  while (length < text.size() && uint8_t(text[length]) > 32) ++length;
  const std::string_view word = text.substr(0, length);
  *width = TextWidth(word);
  *height = TextHeight(word);
  return int32_t(length);
}

int32_t TBTextControl::TextWidth(std::string_view text) { return int32_t(text.size()); }

int32_t TBTextControl::TextHeight(std::string_view text) { return text.empty() ? 0 : 1; }

void TBTextControl::DrawLine(std::string_view, int32_t, int32_t) {}

void TBTextControl::Draw() {
  const TBTextLayout layout(this, false);
  if (!layout.valid) return;
  int32_t left = x, top = y;
  if (style & (kTBTextCentreBlock | kTBTextCentreLines)) left += (width - layout.width) / 2;
  if (style & kTBTextCentreVertically) top += (height - layout.height) / 2;
  for (int32_t i = 0; i < layout.lines; ++i) {
    std::string_view line = TBTextLayout::Line(i);
    const bool startsWithNewline = !line.empty() && line.front() == '\n';
    while (!line.empty() && uint8_t(line.back()) <= 32) line.remove_suffix(1);
    int32_t offset = 0;
    if (style & (kTBTextAlignRight | kTBTextCentreLines)) {
      const int32_t w = TextWidth(line);
      if (style & kTBTextCentreLines)
        offset = (layout.width - w) / 2;
      else if (style & kTBTextCentreBlock)
        offset = layout.width - w;
      else
        offset = width - w;
    }
    if (!line.empty() && !startsWithNewline) DrawLine(line, left + offset, top);
    top += TextHeight(line);
  }
}
