#include "toolbox/text/TBWinTextControl.h"

#include "toolbox/draw/TBBuffer.h"
#include "toolbox/draw/TBDirty.h"
#include "toolbox/fonts/TBFont.h"

namespace {
TBFont* gDefaultFont = nullptr;
}

void TBWinTextControl::SetDefaultFont(TBFont* font) {
  if (font == gDefaultFont) return;
  if (font != nullptr) TBResource::AddRef(font, 1);
  TBFont* previous = gDefaultFont;
  gDefaultFont = font;
  if (previous != nullptr) previous->Release();
}

TBFont* TBWinTextControl::DefaultFont() { return gDefaultFont; }

TBFont* TBWinTextControl::UsedFont() const { return font != nullptr ? font : gDefaultFont; }

int32_t TBWinTextControl::TextWidth(std::string_view text) {
  const TBFont* f = UsedFont();
  return f != nullptr ? f->GetStringWidth(text, true) : 0;
}

int32_t TBWinTextControl::TextHeight(std::string_view text) {
  const TBFont* f = UsedFont();
  return f != nullptr ? f->GetStringHeight(text) : 0;
}

void TBWinTextControl::DrawLine(std::string_view text, int32_t x, int32_t y) {
  const TBFont* f = UsedFont();
  TBBuffer* buffer = TBBuffer::Current();
  if (f == nullptr || buffer == nullptr || buffer->pixels() == nullptr) return;
  f->DrawString(buffer, text, x, y);
  // The drawing itself records what it touched under flag 16.
  if (buffer->dirty() != nullptr && !(buffer->GetFlags() & kTBRecordDirty)) {
    int32_t left, top, right, bottom;
    buffer->GetClipBounds(&left, &top, &right, &bottom);
    const TBRect clip{left, top, right - left, bottom - top};
    buffer->dirty()->Add(x, y, TextWidth(text), TextHeight(text), &clip);
  }
}
