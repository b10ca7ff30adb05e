#pragma once
// A bitmap font read from a "TBF:" chunk file, shared by file name. Text is
// drawn in the buffer's current colour, clipped to its clip rectangle; one-
// bit glyphs set their pixels, coverage glyphs blend with what is there.

#include <cstdint>
#include <string_view>

#include "toolbox/fonts/TBFontData.h"
#include "toolbox/resources/TBResource.h"

class TBBuffer;

class TBFont : public TBResource {
 public:
  static constexpr uint32_t kKind = sizeof(TBResource) + 0x200;  // fonts' tag

  // The font of the file, shared with earlier callers; null when the file
  // cannot be opened, has no "TBF:" chunk or holds a bad one.
  static TBFont* Create(const char* fileName);
  // Frees the font with its last reference; buffers holding it as their
  // default font lose it.
  bool Release() override;

  // The advances of all characters but the last; for the last its x offset
  // plus width when asked for the full glyph and it has a width, else its
  // advance.
  int32_t GetStringWidth(std::string_view text, bool fullLastGlyph) const;
  int32_t GetStringHeight(std::string_view text) const;  // the tallest glyph's height
  // Into the buffer (null: the current one) at (x, y).
  void DrawString(TBBuffer* buffer, std::string_view text, int32_t x, int32_t y) const;

  const TBGlyph& glyph(uint8_t c) const { return data_.glyphs[c]; }
  int32_t lineHeight() const { return data_.glyphs[0].height; }
  uint32_t flags() const { return data_.flags; }
  const char* name() const { return data_.name; }

 private:
  TBFont() : TBResource(kKind) {}
  ~TBFont() override = default;

  void DrawGlyph(TBBuffer& buffer, const TBGlyph& g, int32_t x, int32_t y, int32_t left,
                 int32_t top, int32_t right, int32_t bottom) const;

  TBFontData data_;
};
