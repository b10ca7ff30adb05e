#pragma once
// The graphics files as resource types of the resource manager, by extension:
// bitmaps ".pab", ".dib", ".bmp", ".png" and ".pbm" (with their embedded
// palettes), palettes ".pal", ".ppl" and ".qpl", bitmap arrays ".pba" and
// fonts ".pft". One static object a extension registers itself; the timed
// resource cache gets the bitmap and bitmap-array loaders the same way.

#include "Core/code/ResourceType.h"

class ResourceTypeGFXBitmap : public ResourceType {
 public:
  explicit ResourceTypeGFXBitmap(const char* extension) : ResourceType(extension) {}
  void* load(StreamIO& stream, uint32_t size) override;
  void destroy(void* object) override;
};

class ResourceTypeGFXPalette : public ResourceType {
 public:
  explicit ResourceTypeGFXPalette(const char* extension) : ResourceType(extension) {}
  void* load(StreamIO& stream, uint32_t size) override;
  void destroy(void* object) override;
};

class ResourceTypeGFXBitmapArray : public ResourceType {
 public:
  explicit ResourceTypeGFXBitmapArray(const char* extension) : ResourceType(extension) {}
  void* load(StreamIO& stream, uint32_t size) override;
  void destroy(void* object) override;
};

class ResourceTypeGFXFont : public ResourceType {
 public:
  explicit ResourceTypeGFXFont(const char* extension) : ResourceType(extension) {}
  void* load(StreamIO& stream, uint32_t size) override;
  void destroy(void* object) override;
};
