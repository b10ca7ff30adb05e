#include "toolbox/text/TBFontTextControl.h"

#include "toolbox/draw/TBBuffer.h"
#include "toolbox/fonts/TBFont.h"
#include "toolbox/text/TBHotKeyLine.h"

TBFont* TBFontTextControl::UsedFont() const {
  if (font != nullptr) return font;
  TBBuffer* buffer = TBBuffer::Current();
  return buffer != nullptr ? buffer->GetFont() : nullptr;
}

int32_t TBFontTextControl::TextWidth(std::string_view text) {
  const TBFont* f = UsedFont();
  if (f == nullptr) return 0;
  int32_t width = f->GetStringWidth(text, true);
  if (style & kTBTextHotKeys) {
    int32_t marks = 0;
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == '&') {
        ++marks;
        if (i + 1 < text.size() && text[i + 1] == '&') ++i;
      }
    width -= marks * (f->GetStringWidth("&&", true) - f->GetStringWidth("&", true));
  }
  return width;
}

int32_t TBFontTextControl::TextHeight(std::string_view text) {
  const TBFont* f = UsedFont();
  return f != nullptr ? f->GetStringHeight(text) : 0;
}

void TBFontTextControl::DrawLine(std::string_view text, int32_t x, int32_t y) {
  const TBFont* f = UsedFont();
  TBBuffer* buffer = TBBuffer::Current();
  if (f == nullptr || buffer == nullptr) return;
  if (!(style & kTBTextHotKeys)) {
    f->DrawString(buffer, text, x, y);
    return;
  }
  TBHotKeyRenderer r;
  r.drawPiece = [&](std::string_view piece, int32_t px, int32_t py) {
    f->DrawString(buffer, piece, px, py);
    return f->GetStringWidth(piece, false);
  };
  r.charWidth = [&](char c) { return f->GetStringWidth(std::string_view(&c, 1), true); };
  r.drawUnderscore = [&](int32_t px, int32_t py) { f->DrawString(buffer, "_", px, py); };
  r.underscoreWidth = f->GetStringWidth("_", true);
  TBDrawHotKeyLine(buffer, r, text, x, y);
}
