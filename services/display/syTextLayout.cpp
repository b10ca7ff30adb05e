#include "services/display/syTextLayout.h"

#include <string>

size_t syWrapLine(const RectI& rect, const DisplayTextFont& font, std::string_view text) {
  if (text.empty()) return 0;
  const int64_t limit = int64_t{rect.x1} - rect.x0 + 1;
  constexpr size_t kNone = std::string_view::npos;
  int64_t width = 0;
  size_t breakAt = kNone;
  size_t i = 0;
  while (width <= limit) {
    const char c = text[i];
    if (c == ' ') breakAt = i;
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      breakAt = i + 1;
      break;
    }
    width += font.advance(static_cast<uint8_t>(c));
    if (++i == text.size()) break;
  }
  const size_t next = (breakAt != kNone && i != text.size()) ? breakAt + 1 : i;
  // A rectangle narrower than nothing still takes one character per line,
  // so that every caller walking the lines comes to the end.
  return next == 0 ? 1 : next;
}

size_t syDrawWrappedText(DisplayTextCanvas& canvas, const RectI& rect, const DisplayTextFont& font,
                         std::string_view text) {
  int32_t penY = rect.y0;
  size_t pos = 0;
  std::string line;  // as long as the line, whatever its width
  while (pos < text.size() && penY < rect.y1) {
    const size_t next = pos + syWrapLine(rect, font, text.substr(pos));
    line.assign(text.substr(pos, next - pos));
    for (char& c : line) {
      if (static_cast<uint8_t>(c) < 32) c = ' ';
    }
    canvas.drawTextLine(rect.x0, penY, font, line.data(), line.size());
    penY += font.lineHeight();
    pos = next;
  }
  return pos;
}

int32_t syTextWidth(const DisplayTextFont& font, std::string_view text) {
  int32_t width = 0;
  for (char c : text)
    width += font.isFixedWidth() ? font.fixedWidth() : font.charWidth(static_cast<uint8_t>(c));
  return width;
}

int32_t syTextHeight(const RectI& rect, const DisplayTextFont& font, std::string_view text) {
  int32_t lines = 0;
  for (size_t pos = 0; pos < text.size(); pos += syWrapLine(rect, font, text.substr(pos))) ++lines;
  return lines * font.lineHeight();
}

size_t syFitText(const RectI& rect, const DisplayTextFont& font, std::string_view text) {
  int32_t y = rect.y0;
  size_t pos = 0;
  while (pos < text.size() && y < rect.y1) {
    pos += syWrapLine(rect, font, text.substr(pos));
    y += font.lineHeight();
  }
  return pos;
}

namespace {

// Walks the wrapped lines; `visit` gets each character's index and origin
// and answers true to stop.
template <typename Visit>
bool walkCharacters(const RectI& rect, const DisplayTextFont& font, std::string_view text,
                    Visit visit) {
  int32_t y = rect.y0;
  int32_t endX = rect.x0, endY = rect.y0;  // just after the last character
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t next = pos + syWrapLine(rect, font, text.substr(pos));
    int32_t x = rect.x0;
    for (size_t i = pos; i < next; ++i) {
      const int32_t advance = font.advance(static_cast<uint8_t>(text[i]));
      if (visit(i, x, y, advance)) return true;
      x += advance;
    }
    endX = x;
    endY = y;
    pos = next;
    y += font.lineHeight();
  }
  return visit(text.size(), endX, endY, 0);
}

}  // namespace

int32_t syHitTestText(const RectI& rect, const DisplayTextFont& font, std::string_view text,
                      Point2I& point) {
  if (point.x < rect.x0 || point.x > rect.x1 || point.y < rect.y0 || point.y > rect.y1) return -1;
  const int32_t height = font.lineHeight();
  int32_t found = -1;
  Point2I origin{0, 0};
  walkCharacters(rect, font, text, [&](size_t i, int32_t x, int32_t y, int32_t advance) {
    if (y > point.y) return true;  // past the point's line
    if (i < text.size() && point.y >= y && point.y < y + height && point.x >= x &&
        point.x < x + advance) {
      found = static_cast<int32_t>(i);
      origin = {x, y};
      return true;
    }
    return false;
  });
  if (found >= 0) point = origin;
  return found;
}

bool syCharPosition(const RectI& rect, const DisplayTextFont& font, std::string_view text,
                    size_t index, Point2I& out) {
  if (index > text.size()) return false;
  walkCharacters(rect, font, text, [&](size_t i, int32_t x, int32_t y, int32_t) {
    if (i != index) return false;
    out = {x, y};
    return true;
  });
  return true;
}
