#include "services/display/syScreenshot.h"

#include "Core/code/MemRWStream.h"
#include "gfx/GFXBitmap.h"
#include "platform/File.h"
#include "services/display/DisplayState.h"

#include <cstdio>
#include <memory>

bool syWriteBitmap24(const std::string& path, int32_t width, int32_t height,
                     const std::vector<uint8_t>& rgb) {
  if (width <= 0 || height <= 0) return false;
  const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
  if (rgb.size() < w * h * 3) return false;
  std::unique_ptr<GFXBitmap> bitmap(GFXBitmap::create(width, height, 24));
  if (!bitmap) return false;
  const uint8_t* from = rgb.data();
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* to = bitmap->row(y);
    for (size_t x = 0; x < w; ++x, from += 3, to += 3) {
      to[0] = from[2];  // the bitmap holds blue, green, red
      to[1] = from[1];
      to[2] = from[0];
    }
  }
  // The Windows form is the 54-byte headers and the padded rows.
  std::vector<uint8_t> file(54 + size_t{bitmap->imageSize});
  MemRWStream stream(static_cast<uint32_t>(file.size()), file.data());
  if (!bitmap->write(&stream, GFXBitmap::kWriteWindows) || stream.getPosition() != file.size())
    return false;
  return plat::replaceFileAtomically(path, file.data(), file.size());
}

namespace {

// The picture as the screen shows it: moved by the shake, what the move
// uncovers black.
void shiftAsShown(std::vector<uint8_t>& rgb, int32_t width, int32_t height, Point2I shift) {
  if (shift.x == 0 && shift.y == 0) return;
  std::vector<uint8_t> moved(rgb.size(), 0);
  for (int32_t y = 0; y < height; ++y) {
    const int32_t fromY = y - shift.y;
    if (fromY < 0 || fromY >= height) continue;
    for (int32_t x = 0; x < width; ++x) {
      const int32_t fromX = x - shift.x;
      if (fromX < 0 || fromX >= width) continue;
      const size_t to = (size_t(y) * size_t(width) + size_t(x)) * 3;
      const size_t from = (size_t(fromY) * size_t(width) + size_t(fromX)) * 3;
      for (int c = 0; c < 3; ++c) moved[to + size_t(c)] = rgb[from + size_t(c)];
    }
  }
  rgb.swap(moved);
}

}  // namespace

bool sySaveScreenshot(int32_t number) {
  DisplaySurface* surface = displayState().displaySurface;
  if (!surface) return false;
  char name[32];
  std::snprintf(name, sizeof name, "pic%05d.bmp", number);
  std::vector<uint8_t> rgb;
  surface->lock();
  const bool copied = surface->copyToRGB24(rgb);
  surface->unlock();
  if (!copied) return false;
  if (rgb.size() >= size_t(surface->width()) * size_t(surface->height()) * 3)
    shiftAsShown(rgb, surface->width(), surface->height(), displayState().shownShift);
  return syWriteBitmap24(name, surface->width(), surface->height(), rgb);
}
