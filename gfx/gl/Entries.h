#pragma once
// The entries of the OpenGL drawing table, by the part of the table they
// fill, and what they share.

#include <cstdint>

#include "gfx/GFXFunctionTable.h"
#include "gfx/gl/Surface.h"

namespace ogl {

inline Surface* glSurface(GFXSurface* s) { return static_cast<Surface*>(s); }

// The colour of a palette index from the first palette record, 0..1; false
// without a palette.
bool paletteColour(const GFXSurface* s, uint8_t index, float rgb[3]);
// Each component raised to 1 / gamma.
void applyGamma(float gamma, float rgb[3]);

void install2DEntries(GFXFunctionTable* table);
void install3DEntries(GFXFunctionTable* table);
void installLitEntries(GFXFunctionTable* table);

// The fog batch drawn and emptied (end3D, a full batch, a polygon that
// would not fit).
void runFogPass(Surface* s);
void setFogColorIndex(GFXSurface* s, uint8_t index);
void setFillMode(GFXSurface* s, uint32_t mode);
void setFillColor(GFXSurface* s, const float* rgb);
void setAlphaSource(GFXSurface* s, uint32_t mode);
void setShadeSource(GFXSurface* s, uint32_t source);
void setFogSource(GFXSurface* s, uint32_t source);
void setTextureWrap(GFXSurface* s, uint8_t on);
void setTransparency(GFXSurface* s, uint8_t on);
void flushTextureCache(GFXSurface* s);

}  // namespace ogl
