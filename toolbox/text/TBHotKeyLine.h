#pragma once
// A line with '&' hot-key marks drawn in pieces: the character after each
// '&' is the hot key, drawn with the piece that follows and underlined
// (unless it is itself '&', so "&&" draws one '&').

#include <cstdint>
#include <functional>
#include <string_view>

class TBBuffer;

struct TBHotKeyRenderer {
  // Draws a piece at (x, y) and returns how far it advances.
  std::function<int32_t(std::string_view piece, int32_t x, int32_t y)> drawPiece;
  std::function<int32_t(char c)> charWidth;
  std::function<void(int32_t x, int32_t y)> drawUnderscore;
  int32_t underscoreWidth = 0;
};

void TBDrawHotKeyLine(TBBuffer* buffer, const TBHotKeyRenderer& renderer, std::string_view line,
                      int32_t x, int32_t y);
