#pragma once
// Small pictures for the drawing tests: a memory surface read back as rows of
// characters, one per pixel ('.' for colour 0, '1'..'9', then 'a'..'z' for
// 10..35, '#' for anything larger), and bitmaps made from such rows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gfx/GFXBitmap.h"
#include "gfx/GFXMemSurface.h"

namespace gfxtest {

using Picture = std::vector<std::string>;

inline char pixelChar(uint8_t v) {
  if (v == 0) return '.';
  if (v < 10) return char('0' + v);
  if (v < 36) return char('a' + v - 10);
  return '#';
}

inline uint8_t charPixel(char c) {
  if (c == '.') return 0;
  if (c >= '0' && c <= '9') return uint8_t(c - '0');
  if (c >= 'a' && c <= 'z') return uint8_t(c - 'a' + 10);
  return 0xFF;
}

// A memory surface of its own bitmap, cleared to 0, clip rectangle the whole surface.
inline std::unique_ptr<GFXMemSurface> makeSurface(int w, int h) {
  auto* surface = static_cast<GFXMemSurface*>(GFXMemSurface::create(w, h, 8));
  std::unique_ptr<GFXMemSurface> owned(surface);
  surface->lock();
  surface->clear(0);
  surface->unlock();
  return owned;
}

inline Picture pictureOf(GFXMemSurface* surface) {
  Picture rows;
  GFXBitmap* bitmap = surface->getBitmap();
  for (int y = 0; y < bitmap->height; ++y) {
    std::string row;
    for (int x = 0; x < bitmap->width; ++x) row += pixelChar(bitmap->row(y)[x]);
    rows.push_back(row);
  }
  return rows;
}

inline std::string joined(const Picture& p) {
  std::string s = "\n";
  for (const std::string& row : p) s += row + "\n";
  return s;
}

#define EXPECT_PICTURE(surface, ...)                          \
  EXPECT_EQ(::gfxtest::joined(::gfxtest::pictureOf(surface)), \
            ::gfxtest::joined(::gfxtest::Picture(__VA_ARGS__)))

inline std::unique_ptr<GFXBitmap> bitmapOf(const Picture& rows) {
  GFXBitmap* bitmap = GFXBitmap::create(int(rows[0].size()), int(rows.size()), 8);
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) bitmap->row(int(y))[x] = charPixel(rows[y][x]);
  return std::unique_ptr<GFXBitmap>(bitmap);
}

}  // namespace gfxtest
