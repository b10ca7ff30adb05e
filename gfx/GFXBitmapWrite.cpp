// Writing bitmaps: the "PBMP" chunks, or a Windows bitmap (last row first).

#include "Core/code/StreamIO.h"
#include "gfx/GFXBitmap.h"
#include "gfx/GFXFormatSupport.h"
#include "gfx/GFXPalette.h"

namespace {

constexpr const char* kWhat = "bitmap";

bool writeBitmap(StreamIO* stream, const void* bitmap, uint32_t flags) {
  return static_cast<const GFXBitmap*>(bitmap)->write(stream, flags);
}

}  // namespace

bool GFXBitmap::write(StreamIO* stream, uint32_t writeFlags) const {
  // A view's rows lie inside another bitmap's and are not stored.
  if (pixels == nullptr || detailCount < 1)
    return gfxRefuse(kWhat, "no pixels of its own to write");
  const bool ok =
      (writeFlags & kWriteWindows) ? writeWindows(stream) : writePbmp(stream, writeFlags);
  return ok && stream->getStatus() == StreamIO::Ready;
}

bool writeBitmapToFile(const GFXBitmap* bitmap, const char* name, uint32_t flags) {
  return bitmap != nullptr && gfxWriteFileAtomically(name, writeBitmap, bitmap, flags);
}

bool GFXBitmap::writePbmp(StreamIO* stream, uint32_t writeFlags) const {
  const bool withPalette = (writeFlags & kWritePalette) && palette != nullptr;
  bool ok = gfxWriteChunkHeader(stream, "PBMP", getSaveSize()) &&
            gfxWriteChunkHeader(stream, "head", 20) && stream->writeU32(withPalette ? 4 : 3) &&
            stream->writeU32(uint32_t(width)) && stream->writeU32(uint32_t(height)) &&
            stream->writeU32(uint32_t(bitDepth)) && stream->writeU32(flags);
  if (ok && withPalette) ok = palette->write(stream, GFXPalette::kWriteRiff);
  return ok && gfxWriteChunkHeader(stream, "data", imageSize) && stream->write(imageSize, pixels) &&
         gfxWriteChunkHeader(stream, "DETL", 4) && stream->writeU32(uint32_t(detailCount)) &&
         gfxWriteChunkHeader(stream, "PiDX", 4) && stream->writeU32(uint32_t(paletteIndex));
}

// The rows go out last first, so the bitmap itself is not changed.
bool GFXBitmap::writeWindows(StreamIO* stream) const {
  if (bitDepth != 8 && bitDepth != 24)
    return gfxRefuse(kWhat, "a Windows bitmap must have 8 or 24 bits");
  const uint32_t colours = bitDepth == 24 ? 0 : 256;
  const uint32_t rowsSize = uint32_t(stride) * uint32_t(height);
  const uint32_t offBits = 54 + 4 * colours;
  const bool hasId = paletteIndex != -1;
  bool ok = gfxWriteU16(stream, 0x4D42) && stream->writeU32(offBits + rowsSize) &&
            gfxWriteU16(stream, hasId ? 0xF5F7 : 0) &&
            gfxWriteU16(stream, hasId ? uint16_t(paletteIndex) : 0) && stream->writeU32(offBits);
  ok = ok && stream->writeU32(40) && stream->writeU32(uint32_t(width)) &&
       stream->writeU32(uint32_t(height)) && gfxWriteU16(stream, 1) &&
       gfxWriteU16(stream, uint16_t(bitDepth)) && stream->writeU32(0) && stream->writeU32(rowsSize);
  for (int i = 0; ok && i < 4; ++i) ok = stream->writeU32(0);
  if (ok && colours != 0) {
    uint8_t quads[1024];
    if (palette != nullptr) {
      palette->toRGBQuads(quads);
    } else {
      for (int i = 0; i < 256; ++i) {
        quads[4 * i] = quads[4 * i + 1] = quads[4 * i + 2] = uint8_t(i);
        quads[4 * i + 3] = 0;
      }
    }
    ok = stream->write(sizeof quads, quads);
  }
  for (int32_t y = height - 1; ok && y >= 0; --y) ok = stream->write(uint32_t(stride), row(y));
  return ok;
}
