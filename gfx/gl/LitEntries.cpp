// The lit-texture entries of the OpenGL drawing table, over the surface's
// lit-texture cache; light maps come from the allocator every renderer shares.

#include "gfx/gl/Entries.h"
#include "gfx/gl/LitTextures.h"
#include "gfx/soft/LightMapAllocator.h"

namespace ogl {

namespace {

LitTextureCache& cacheOf(GFXSurface* s) { return glSurface(s)->litTextures(); }

void createLitTexture(GFXSurface* s, int32_t fullWidth, uint32_t key1, uint32_t key2,
                      int32_t fullHeight, int32_t offsetX, int32_t offsetY, int32_t lightShift,
                      LightMap* map, GFXBitmap* source, int32_t) {
  cacheOf(s).createLitTexture(fullWidth, key1, key2, fullHeight, offsetX, offsetY, lightShift, map,
                              source);
}

void createGeneratedTexture(GFXSurface* s, GFXTextureGenerator generator, uint32_t key1,
                            uint32_t key2, int32_t size, int32_t, int32_t, LightMap* map) {
  if (generator != nullptr) cacheOf(s).createGeneratedTexture(generator, key1, key2, size, map);
}

bool findLitTexture(GFXSurface* s, uint32_t key1, uint32_t key2) {
  return cacheOf(s).find(key1, key2);
}

LightMap* allocLightMap(GFXSurface*, int32_t cells) { return lightMapAllocator().allocate(cells); }
LightMap* getLightMap(GFXSurface* s) { return cacheOf(s).lightMap(); }
void setLightMap(GFXSurface* s, int32_t, LightMap* map) { cacheOf(s).setLightMap(map); }
void setLitTextureSource(GFXSurface*, GFXBitmap*) {}
void setLitTextureDetail(GFXSurface*, int32_t) {}
void setLitTextureSize(GFXSurface* s, int32_t size) { cacheOf(s).setGeneratedSize(size); }

}  // namespace

void installLitEntries(GFXFunctionTable* t) {
  t->createLitTexture = createLitTexture;
  t->createGeneratedTexture = createGeneratedTexture;
  t->findLitTexture = findLitTexture;
  t->allocLightMap = allocLightMap;
  t->getLightMap = getLightMap;
  t->setLightMap = setLightMap;
  t->setLitTextureSource = setLitTextureSource;
  t->setLitTextureDetail = setLitTextureDetail;
  t->setLitTextureSize = setLitTextureSize;
}

}  // namespace ogl
