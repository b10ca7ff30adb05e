#include "tools/tilegen/TileFile.h"

#include <cstring>

namespace tilegen {

namespace {

constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kPixelOffset = kFileHeaderBytes + kInfoHeaderBytes + 4 * 256;

void put16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
  put16(p, v);
  put16(p + 2, v >> 16);
}

int log2Of(int n) {
  int l = 0;
  while ((1 << (l + 1)) <= n) ++l;
  return l;
}

}  // namespace

uint32_t colourTableChecksum(const uint8_t* rgbQuads, int colours) {
  uint32_t c = 0;
  for (int i = 0; i < colours; ++i) {
    const uint8_t* q = rgbQuads + 4 * i;
    c += uint32_t(q[0]) | uint32_t(q[1]) << 8 | uint32_t(q[2]) << 16 | uint32_t(q[3]) << 24;
    c = (c << 1) | (c >> 31);
  }
  for (int i = colours; i < 256; ++i) c = (c << 1) | (c >> 31);
  return c;
}

std::vector<uint8_t> encodeTileFile(const std::vector<TileLevel>& levels, int levelsToUse,
                                    const uint8_t* rgbQuads) {
  const int w = levels[0].side;
  const int stripRows = w / 2;
  const int rows = w + stripRows;
  const uint32_t fileSize = kPixelOffset + uint32_t(w) * uint32_t(rows);
  std::vector<uint8_t> file(fileSize, 0);
  uint8_t* h = file.data();
  h[0] = 'B';
  h[1] = 'M';
  put32(h + 2, fileSize);
  put32(h + 10, kPixelOffset);
  put32(h + 14, kInfoHeaderBytes);
  put32(h + 18, uint32_t(w));
  put32(h + 22, uint32_t(rows));
  put16(h + 26, 1);
  put16(h + 28, 8);
  put32(h + 46, 256);
  put32(h + 50, 256);
  std::memcpy(h + kFileHeaderBytes + kInfoHeaderBytes, rgbQuads, 4 * 256);

  uint8_t* pixels = h + kPixelOffset;
  auto store = [&](const TileLevel& level, int column, int row) {
    for (int r = 0; r < level.side; ++r)
      std::memcpy(pixels + size_t(row + r) * size_t(w) + column,
                  level.texels.data() + size_t(r) * size_t(level.side), size_t(level.side));
  };
  store(levels[0], 0, stripRows);
  for (size_t l = 1; l < levels.size(); ++l) store(levels[l], w >> l, 0);

  // The trailer, in column 0 of the strip, left of the smallest level.
  const int reduced = log2Of(w);
  const int b = w;
  pixels[0] = 0;  // the flag
  pixels[size_t(b >> reduced) * size_t(w)] = uint8_t(levelsToUse);
  put32(pixels + size_t(b >> (reduced - 1)) * size_t(w), colourTableChecksum(rgbQuads, 256));
  put16(pixels + size_t((b >> (reduced - 1)) + 1) * size_t(w), kTextureFormatMarker);
  return file;
}

}  // namespace tilegen
