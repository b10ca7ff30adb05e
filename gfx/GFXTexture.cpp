#include "gfx/GFXTexture.h"

#include <memory>
#include <string>

#include "Core/code/ResourceStream.h"
#include "gfx/GFXBitmap.h"
#include "gfx/GFXMemSurface.h"

namespace {

float gLoadScale = 1.0f;
uint64_t gTextureBytes = 0;
constexpr int32_t kSmallestScaledSide = 16;

GFXBitmap* loadByName(const char* name) {
  ResourceStream stream;
  if (!stream.open(name)) return nullptr;
  return GFXBitmap::load(&stream, 0);
}

// The name with its extension (or none) replaced by ".aph".
std::string alphaName(const char* name) {
  std::string n = name;
  const size_t dot = n.find_last_of('.');
  const size_t folder = n.find_last_of("/\\");
  if (dot != std::string::npos && (folder == std::string::npos || dot > folder)) n.resize(dot);
  return n + ".aph";
}

// The bitmap drawn stretched into a new 8-bit bitmap of the given size,
// which replaces it; the bitmap itself when that cannot be made.
GFXBitmap* stretched(GFXBitmap* bitmap, int32_t width, int32_t height) {
  GFXBitmap* scaled = GFXBitmap::create(width, height, 8);
  if (scaled == nullptr) return bitmap;
  std::unique_ptr<GFXSurface> surface(GFXMemSurface::fromBitmap(scaled));
  if (!surface) {
    delete scaled;
    return bitmap;
  }
  surface->lock();
  const Point2I at(0, 0), extent(width, height);
  surface->drawBitmapStretch(bitmap, &at, &extent);
  surface->unlock();
  delete bitmap;
  return scaled;
}

}  // namespace

void setLoadScale(float scale) { gLoadScale = scale; }
float getLoadScale() { return gLoadScale; }
uint64_t loadedTextureBytes() { return gTextureBytes; }

GFXBitmap* loadTexture(const char* name, GFXBitmap** alpha) {
  if (alpha != nullptr) *alpha = nullptr;
  if (name == nullptr) return nullptr;
  GFXBitmap* bitmap = loadByName(name);
  if (bitmap == nullptr) return nullptr;
  if (alpha != nullptr) *alpha = loadByName(alphaName(name).c_str());
  if (gLoadScale != 1.0f) {
    const auto width = int32_t(float(bitmap->width) * gLoadScale);
    const auto height = int32_t(float(bitmap->height) * gLoadScale);
    if (width >= kSmallestScaledSide && height >= kSmallestScaledSide)
      bitmap = stretched(bitmap, width, height);
  }
  if (alpha != nullptr && *alpha != nullptr &&
      ((*alpha)->width != bitmap->width || (*alpha)->height != bitmap->height))
    *alpha = stretched(*alpha, bitmap->width, bitmap->height);
  gTextureBytes += bitmap->imageSize;
  return bitmap;
}

void deleteTexturePair(GFXBitmap* bitmap, GFXBitmap* alpha) {
  delete bitmap;
  delete alpha;
}
