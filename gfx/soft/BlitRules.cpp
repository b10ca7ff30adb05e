#include "gfx/soft/BlitRules.h"

#include "gfx/GFXBitmap.h"
#include "gfx/GFXPalette.h"
#include "gfx/GFXSurface.h"

namespace soft {

namespace {
const GFXPaletteRecord* findRecord(const GFXPalette* palette, int32_t paletteId) {
  if (palette == nullptr) return nullptr;
  if (paletteId != -1) {
    for (int32_t i = 0; i < palette->recordCount && i < GFXPalette::kMaxRecords; ++i) {
      if (palette->records[i].id == uint32_t(paletteId)) return &palette->records[i];
    }
  }
  return &palette->records[0];
}
}  // namespace

BlitTables chooseBlitRule(const GFXSurface* surface, const GFXBitmap* bitmap) {
  BlitTables tables;
  const GFXPaletteRecord* record = findRecord(surface->palette, bitmap->paletteIndex);
  const uint32_t mode = bitmap->flags & GFXBitmap::kDrawModeMask;
  if (mode == 4 || mode == 5) {
    // Without a blend table (no palette on the surface, or a record of a
    // type without one) the bitmap is copied opaque instead.
    if (record != nullptr && record->blendTable != nullptr) {
      tables.rule = BlitRule::Translucent;
      tables.blend = record->blendTable;
      return tables;
    }
  }
  const bool transparent = mode == 1;
  if (bitmap->paletteIndex != -1 && record != nullptr && record->remapTable != nullptr) {
    tables.remap = record->remapTable;
    tables.rule = transparent ? BlitRule::TransparentRemap : BlitRule::OpaqueRemap;
  } else {
    tables.rule = transparent ? BlitRule::Transparent : BlitRule::Opaque;
  }
  return tables;
}

bool isDrawableBitmap(const GFXBitmap* bitmap) {
  return bitmap != nullptr && bitmap->pixels != nullptr && bitmap->bitDepth == 8 &&
         bitmap->width > 0 && bitmap->height > 0 && bitmap->stride >= bitmap->width;
}

}  // namespace soft
