#include "toolbox/text/TBHotKeyLine.h"

#include <algorithm>

#include "toolbox/draw/TBBuffer.h"

namespace {

// The underscore sits under the hot key, clipped to its width; a key at most
// 2 pixels narrower than the underscore gets it 1 pixel further left.
void underline(TBBuffer* buffer, const TBHotKeyRenderer& r, char key, int32_t x, int32_t y) {
  const int32_t keyWidth = r.charWidth(key);
  if (buffer == nullptr || keyWidth == 0 || r.underscoreWidth == 0) return;
  const bool close = r.underscoreWidth - keyWidth <= 2;
  int32_t left, top, right, bottom;
  buffer->GetClipBounds(&left, &top, &right, &bottom);
  const int32_t narrowedRight = std::min(right, x + keyWidth + (close ? 1 : 0));
  if (narrowedRight <= left || bottom <= top) return;
  int32_t l = left, t = top, nr = narrowedRight, b = bottom;
  buffer->SetClipRectLTRB(&l, &t, &nr, &b);
  r.drawUnderscore(close ? x - 1 : x, y);
  l = left, t = top, nr = right, b = bottom;
  buffer->SetClipRectLTRB(&l, &t, &nr, &b);
}

}  // namespace

void TBDrawHotKeyLine(TBBuffer* buffer, const TBHotKeyRenderer& r, std::string_view line, int32_t x,
                      int32_t y) {
  size_t pieceStart = 0, searchFrom = 0;
  for (;;) {
    const size_t mark = line.find('&', searchFrom);
    const size_t end = mark == std::string_view::npos ? line.size() : mark;
    if (end > pieceStart) x += r.drawPiece(line.substr(pieceStart, end - pieceStart), x, y);
    if (mark == std::string_view::npos || mark + 1 >= line.size()) return;
    const char key = line[mark + 1];
    if (key != '&') underline(buffer, r, key, x, y);
    pieceStart = mark + 1;
    searchFrom = mark + 2;
  }
}
