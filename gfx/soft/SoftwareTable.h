#pragma once
// The drawing table of the 8-bit software renderer, shared by the memory,
// window and full-screen surfaces.

#include "gfx/GFXFunctionTable.h"

namespace soft {

GFXFunctionTable* softwareFunctionTable();

// The entries of the 3-D pipeline, the render state and the lit-texture
// cache are not in the software renderer yet: they accept their arguments
// and draw nothing; getFogSource answers gfxmode::kFogNone and getFogLevel 0.
void installSoftware3DEntries(GFXFunctionTable* table);

}  // namespace soft

// The text entries, one routine each for every renderer's table: glyphs are
// drawn through the surface's own drawBitmapRegion entry.
int32_t gfxDrawText(GFXSurface* surface, GFXFont* font, const Point2I* position, const char* text);
int32_t gfxDrawTextAligned(GFXSurface* surface, GFXFont* font, const RectI* box, const char* text);
