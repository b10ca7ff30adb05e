#pragma once
// The MIP file: an 8-bit Windows bitmap that holds a texture and, below it
// in a strip half its height, its reduced levels side by side, with a short
// trailer (flag, levels to use, colour-table checksum, format marker) in
// the strip's first column. A bitmap of a power-of-two height is a plain
// texture without levels. Little-endian.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace terrain {

inline constexpr uint32_t kMipHeaderBytes = 54;
inline constexpr uint32_t kMipPixelOffset = 1078;  // headers and 256 colours
inline constexpr int kMipMinSide = 8;
inline constexpr int kMipMaxSide = 256;
inline constexpr uint16_t kMipFormatMarker = 256;

struct MipDescription {
  uint8_t flag = 0;
  int reducedLevels = 0;  // L: 0 for a plain texture
  int levelsToUse = 0;
  uint32_t pixelOffset = kMipPixelOffset;
  uint32_t colours = 256;
  uint32_t checksum = 0;
  int width = 0;
  int height = 0;  // of level 0
  int widthLog2 = 0;
  int heightLog2 = 0;
};

// The checksum of a colour table of `count` four-byte entries.
uint32_t mipColourChecksum(const uint8_t* table, uint32_t count);

// Parses the bytes of a file; false when they are not a MIP file this
// program reads (also when the colour count is above 256 or the pixels run
// past the end). An old format or a bad checksum is accepted with a
// warning, with every level used.
bool mipRead(MipDescription& description, const uint8_t* bytes, size_t size);

// A description for writing: width and height 8 to 256, powers of two.
// levelsToUse -1 uses every level; 0 makes a plain texture without levels.
bool mipPrepare(MipDescription& description, int width, int height, uint8_t flag, int levelsToUse);
size_t mipFileSize(const MipDescription& description);
// Fills a buffer of mipFileSize bytes: headers, colour table (256 entries
// of blue, green, red, 0) and trailer; the levels go in with mipStoreLevel.
void mipWrite(const MipDescription& description, uint8_t* file, const uint8_t* colourTable);

// Where a level's first texel lies in the file's pixels (from the pixel
// data offset), and its size; the row stride is the width.
size_t mipLevelOffset(const MipDescription& description, int level);
inline int mipLevelWidth(const MipDescription& d, int level) { return d.width >> level; }
inline int mipLevelHeight(const MipDescription& d, int level) { return d.height >> level; }
bool mipHasLevel(const MipDescription& description, int level);

void mipExtractLevel(const MipDescription& description, int level, const uint8_t* filePixels,
                     uint8_t* out);
void mipStoreLevel(const MipDescription& description, int level, const uint8_t* in,
                   uint8_t* filePixels);

}  // namespace terrain
