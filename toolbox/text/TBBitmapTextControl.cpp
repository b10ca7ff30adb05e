#include "toolbox/text/TBBitmapTextControl.h"

#include <algorithm>

#include "toolbox/bitmaps/TBBitmap.h"
#include "toolbox/draw/TBBuffer.h"
#include "toolbox/text/TBHotKeyLine.h"

namespace {
constexpr char kUnderscore = '_';  // frame 95
}

int32_t TBBitmapTextControl::FrameWidth(char c) const {
  const TBBitmapFrame* frame = font != nullptr ? font->GetFrame(uint8_t(c)) : nullptr;
  return frame != nullptr ? frame->width : 0;
}

int32_t TBBitmapTextControl::TextWidth(std::string_view text) {
  int32_t width = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((style & kTBTextHotKeys) && text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') width += FrameWidth(text[++i]);
      continue;
    }
    width += FrameWidth(text[i]);
  }
  return width;
}

int32_t TBBitmapTextControl::TextHeight(std::string_view) {
  int32_t height = 0;
  if (font != nullptr)
    for (int32_t i = 0; i < font->frameCount(); ++i)
      if (const TBBitmapFrame* frame = font->GetFrame(i))
        height = std::max<int32_t>(height, frame->height);
  return height;
}

int32_t TBBitmapTextControl::DrawChars(std::string_view text, int32_t x, int32_t y) const {
  TBBuffer* buffer = TBBuffer::Current();
  const int32_t start = x;
  for (char c : text) {
    const TBBitmapFrame* frame = font != nullptr ? font->GetFrame(uint8_t(c)) : nullptr;
    if (frame == nullptr) continue;
    if (buffer != nullptr) buffer->Draw(frame, x, y, 0);
    x += frame->width;
  }
  return x - start;
}

void TBBitmapTextControl::DrawLine(std::string_view text, int32_t x, int32_t y) {
  if (font == nullptr) return;
  if (!(style & kTBTextHotKeys)) {
    DrawChars(text, x, y);
    return;
  }
  TBHotKeyRenderer r;
  r.drawPiece = [&](std::string_view piece, int32_t px, int32_t py) {
    return DrawChars(piece, px, py);
  };
  r.charWidth = [&](char c) { return FrameWidth(c); };
  r.drawUnderscore = [&](int32_t px, int32_t py) {
    DrawChars(std::string_view(&kUnderscore, 1), px, py);
  };
  r.underscoreWidth = FrameWidth(kUnderscore);
  TBDrawHotKeyLine(TBBuffer::Current(), r, text, x, y);
}
