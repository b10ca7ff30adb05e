#include "gfx/GFXResourceTypes.h"

#include "Core/code/ResourceCache.h"

#include "gfx/GFXBitmap.h"
#include "gfx/GFXBitmapArray.h"
#include "gfx/GFXFont.h"
#include "gfx/GFXPalette.h"

namespace {

ResourceTypeGFXBitmap bitmapTypes[] = {ResourceTypeGFXBitmap(".pab"), ResourceTypeGFXBitmap(".dib"),
                                       ResourceTypeGFXBitmap(".bmp"), ResourceTypeGFXBitmap(".png"),
                                       ResourceTypeGFXBitmap(".pbm")};
ResourceTypeGFXPalette paletteTypes[] = {
    ResourceTypeGFXPalette(".pal"), ResourceTypeGFXPalette(".ppl"), ResourceTypeGFXPalette(".qpl")};
ResourceTypeGFXBitmapArray bitmapArrayType(".pba");
ResourceTypeGFXFont fontType(".pft");

// The timed cache reads its bitmaps and bitmap arrays without their palettes.
[[maybe_unused]] const bool cacheLoaders = [] {
  ResourceCache::setLoader(
      ResourceCache::Bitmap, [](StreamIO& stream) -> void* { return GFXBitmap::load(&stream, 0); },
      [](void* object) { delete static_cast<GFXBitmap*>(object); });
  ResourceCache::setLoader(
      ResourceCache::BitmapArray,
      [](StreamIO& stream) -> void* { return GFXBitmapArray::load(&stream, 0); },
      [](void* object) { delete static_cast<GFXBitmapArray*>(object); });
  return true;
}();

}  // namespace

void* ResourceTypeGFXBitmap::load(StreamIO& stream, uint32_t) {
  return GFXBitmap::load(&stream, GFXBitmap::kReadPalette);
}

void ResourceTypeGFXBitmap::destroy(void* object) { delete static_cast<GFXBitmap*>(object); }

void* ResourceTypeGFXPalette::load(StreamIO& stream, uint32_t) {
  return GFXPalette::load(&stream, 0);
}

void ResourceTypeGFXPalette::destroy(void* object) { delete static_cast<GFXPalette*>(object); }

void* ResourceTypeGFXBitmapArray::load(StreamIO& stream, uint32_t) {
  return GFXBitmapArray::load(&stream, 0);
}

void ResourceTypeGFXBitmapArray::destroy(void* object) {
  delete static_cast<GFXBitmapArray*>(object);
}

void* ResourceTypeGFXFont::load(StreamIO& stream, uint32_t) { return GFXFont::load(&stream); }

void ResourceTypeGFXFont::destroy(void* object) { delete static_cast<GFXFont*>(object); }
