#include "gfx/GFXBitmap.h"

#include <cstdlib>
#include <cstring>

#include "Core/code/FileRStream.h"
#include "gfx/GFXPalette.h"
#include "gfx/GFXReadNew.h"

namespace {
uint32_t gBitmapCounter = 0;
}  // namespace

GFXBitmap::GFXBitmap() : id(++gBitmapCounter) {}

GFXBitmap::~GFXBitmap() { freeContents(); }

void GFXBitmap::freeContents() {
  delete palette;
  palette = nullptr;
  if (ownsAllocation()) std::free(allocation);
  allocation = pixels = nullptr;
  for (uint8_t*& level : levelPixels) level = nullptr;
  flags = 0;
}

bool GFXBitmap::allocatePixels(uint32_t bytes) {
  if (ownsAllocation()) std::free(allocation);
  allocation = static_cast<uint8_t*>(std::calloc(size_t(bytes) + 2 * size_t(stride), 1));
  if (allocation == nullptr) {
    pixels = nullptr;
    flags &= ~kOwnsAllocation;
    return false;
  }
  pixels = allocation + stride;
  flags |= kOwnsAllocation;
  return true;
}

GFXBitmap* GFXBitmap::create(int32_t width, int32_t height, int32_t bitDepth) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || bitDepth < 1 ||
      bitDepth > 32) {
    return nullptr;
  }
  GFXBitmap* bitmap = new GFXBitmap;
  bitmap->width = width;
  bitmap->height = height;
  bitmap->bitDepth = bitDepth;
  bitmap->stride = strideFor(width, bitDepth);
  bitmap->imageSize = uint32_t(bitmap->stride) * uint32_t(height);
  if (!bitmap->allocatePixels(bitmap->imageSize)) {
    delete bitmap;
    return nullptr;
  }
  bitmap->levelPixels[0] = bitmap->pixels;
  return bitmap;
}

// A view of a rectangle outside its source would show memory that is not
// the source's: such a rectangle gives no view.
GFXBitmap* GFXBitmap::createView(const GFXBitmap* source, const RectI& rectangle) {
  if (source == nullptr || source->pixels == nullptr || rectangle.x0 < 0 || rectangle.y0 < 0 ||
      rectangle.x1 < rectangle.x0 || rectangle.y1 < rectangle.y0 || rectangle.x1 >= source->width ||
      rectangle.y1 >= source->height) {
    return nullptr;
  }
  GFXBitmap* view = new GFXBitmap;
  view->width = rectangle.x1 - rectangle.x0 + 1;
  view->height = rectangle.y1 - rectangle.y0 + 1;
  view->stride = source->stride;
  view->bitDepth = source->bitDepth;
  view->imageSize = uint32_t(view->stride) * uint32_t(view->height);
  view->pixels =
      source->pixels + rectangle.y0 * source->stride + rectangle.x0 * (source->bitDepth / 8);
  view->detailCount = 0;
  return view;
}

GFXBitmap* GFXBitmap::load(StreamIO* stream, uint32_t flags) {
  return readNewGraphicsObject<GFXBitmap>(stream, flags);
}

GFXBitmap* GFXBitmap::loadFile(const char* name, uint32_t flags) {
  FileRStream stream;
  if (!stream.open(name)) return nullptr;
  return load(&stream, flags);
}

uint32_t GFXBitmap::getSaveSize() const { return imageSize + 32 + (palette != nullptr ? 1048 : 0); }

void flipRows(uint8_t* firstRow, uint8_t* lastRow, int32_t stride) {
  while (firstRow < lastRow) {
    for (int32_t i = 0; i < stride; i += 4) {
      uint32_t a, b;
      std::memcpy(&a, firstRow + i, 4);
      std::memcpy(&b, lastRow + i, 4);
      std::memcpy(firstRow + i, &b, 4);
      std::memcpy(lastRow + i, &a, 4);
    }
    firstRow += stride;
    lastRow -= stride;
  }
}
