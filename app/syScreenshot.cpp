#include "app/syScreenshot.h"

#include "app/DisplayState.h"
#include "platform/File.h"

#include <cstdio>

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

constexpr uint32_t kHeaderBytes = 14 + 40;

}  // namespace

bool syWriteBitmap24(const std::string& path, int32_t width, int32_t height, const std::vector<uint8_t>& rgb) {
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return false;
  const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
  if (rgb.size() < w * h * 3) return false;
  const size_t rowBytes = (w * 3 + 3) & ~size_t{3};
  const size_t imageBytes = rowBytes * h;

  std::vector<uint8_t> file;
  file.reserve(kHeaderBytes + imageBytes);
  file.push_back('B');
  file.push_back('M');
  put32(file, static_cast<uint32_t>(kHeaderBytes + imageBytes));
  put32(file, 0);
  put32(file, kHeaderBytes);
  put32(file, 40);  // the information header
  put32(file, static_cast<uint32_t>(width));
  put32(file, static_cast<uint32_t>(height));  // positive: bottom row first
  put16(file, 1);
  put16(file, 24);
  put32(file, 0);  // uncompressed
  put32(file, static_cast<uint32_t>(imageBytes));
  put32(file, 2835);  // 72 dots per inch
  put32(file, 2835);
  put32(file, 0);
  put32(file, 0);
  for (size_t row = h; row-- > 0;) {
    const uint8_t* p = rgb.data() + row * w * 3;
    for (size_t x = 0; x < w; ++x, p += 3) {
      file.push_back(p[2]);
      file.push_back(p[1]);
      file.push_back(p[0]);
    }
    file.resize(file.size() + rowBytes - w * 3, 0);
  }
  return plat::replaceFileAtomically(path, file.data(), file.size());
}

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
  return syWriteBitmap24(name, surface->width(), surface->height(), rgb);
}
