#pragma once
// The contents of a "TBF:" font chunk: a version, a name, flags, 256 glyph
// records indexed by the character's byte value, and one block of glyph
// bitmaps, either one bit per pixel (rows of 32-bit little-endian words,
// the most significant bit leftmost) or one coverage byte per pixel.

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr uint16_t kTBFontVersion = 1002;
inline constexpr uint32_t kTBFontReduce8x = 0x1;  // an 8x one-bit font, reduced to coverage at load
inline constexpr uint32_t kTBFontCoverage = 0x2;  // glyphs are 8-bit coverage values
inline constexpr int kTBFontNameSize = 31;        // with its NUL
inline constexpr int kTBFontGlyphs = 256;

struct TBGlyph {
  uint32_t offset = 0;  // 32-bit words for one-bit glyphs, bytes for coverage glyphs
  int16_t xOffset = 0, yOffset = 0;
  uint16_t width = 0, rows = 0;
  uint16_t advance = 0;  // pixels to the next character
  uint16_t height = 0;   // for string heights; glyph 0's is the line height
};

struct TBFontData {
  uint16_t version = kTBFontVersion;
  char name[kTBFontNameSize] = {};
  uint32_t flags = 0;
  TBGlyph glyphs[kTBFontGlyphs];
  std::vector<uint8_t> data;

  bool coverage() const { return (flags & kTBFontCoverage) != 0; }
  // Bytes from one row of the glyph to the next.
  static uint32_t RowBytes(const TBGlyph& g, bool coverage) {
    return coverage ? g.width : (uint32_t(g.width) + 31) / 32 * 4;
  }
  static uint64_t StartByte(const TBGlyph& g, bool coverage) {
    return coverage ? g.offset : uint64_t(g.offset) * 4;
  }
};

// Reads the data of a "TBF:" chunk (any version up to 1002) and reduces an
// 8x font. False for a version above 1002, a short chunk, an unterminated
// name, a data size beyond the chunk or a glyph reaching past the data.
bool TBParseFont(const uint8_t* chunk, size_t size, TBFontData* font);

// An 8x one-bit font as 8-bit coverage: every 8 x 8 source pixels become one
// byte of 4 x their set bits (at most 255), the metrics an eighth (rounded
// up). The new block is sized from the glyphs.
void TBReduceFont8x(TBFontData* font);

// The chunk data of version 1002 and a file holding it as "TBF:".
std::vector<uint8_t> TBBuildFontChunk(const TBFontData& font);
std::vector<uint8_t> TBBuildFontFile(const TBFontData& font);
