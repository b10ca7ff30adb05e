#pragma once
// What the Glide table's entry files share: the board's codes as the
// renderer sends them and the installers of each group of entries.

#include <cstdint>

#include "gfx/GFXFunctionTable.h"
#include "platform/glide/GlideApi.h"

class GFXBitmap;
struct Point3F;
class GFXPalette;

namespace glide {

// Colour and alpha combine functions, factors, local and other sources.
inline constexpr int32_t kCombineZero = 0, kCombineLocal = 1, kCombineScaleOther = 3;
inline constexpr int32_t kFactorZero = 0, kFactorLocal = 1, kFactorLocalAlpha = 3, kFactorOne = 8;
inline constexpr int32_t kLocalIterated = 0, kLocalConstant = 1;
inline constexpr int32_t kOtherIterated = 0, kOtherTexture = 1, kOtherConstant = 2;
// Blend factors (2 and 6: the other side's colour).
inline constexpr int32_t kBlendZero = 0, kBlendSourceAlpha = 1, kBlendColour = 2, kBlendOne = 4,
                         kBlendOneMinusSourceAlpha = 5, kBlendOneMinusColour = 6;
inline constexpr int32_t kFogOff = 0, kFogIteratedAlpha = 1;
using gfxmode::kAlphaOpaque, gfxmode::kAlphaConstant, gfxmode::kAlphaPerVertex;
using gfxmode::kAlphaTexture, gfxmode::kAlphaPaletteBlend;
using gfxmode::kAlphaTextureAdd, gfxmode::kAlphaTextureSubtract;
using gfxmode::kFillSolid, gfxmode::kFillTextured, gfxmode::kFillLit;
using gfxmode::kFogNone, gfxmode::kFogConstant, gfxmode::kFogPerVertex;
using gfxmode::kShadeNone, gfxmode::kShadeConstant, gfxmode::kShadePerVertex;
inline constexpr int32_t kTextureDecal = 1;
inline constexpr int32_t kHintStw = 0;
inline constexpr uint32_t kHintStwUnit1 = 16;  // unit 1 has s and t of its own
inline constexpr int32_t kWrap = 0, kClamp = 1;
inline constexpr int32_t kDepthLessOrEqual = 3, kDepthAlways = 7;
inline constexpr int32_t kCullNegative = 1;
inline constexpr int32_t kDepthWBuffer = 2;
inline constexpr int32_t kFilterPoint = 0, kFilterBilinear = 1;
inline constexpr int32_t kMipMapNearest = 1;
inline constexpr int32_t kTablePalette = 2;
inline constexpr uint32_t kTransparentFlag = 1, kTranslucentFlag = 4;

void install2DEntries(GFXFunctionTable* t);
void install3DEntries(GFXFunctionTable* t);
void installLitEntries(GFXFunctionTable* t);
// The lit fill mode's vertex and polygon forms for one or two units.
void installLitForms(GFXFunctionTable* t, int32_t units);
void rewindVertices();
// The next vertex of a lit polygon (biased), its u, v and 1/w kept for the
// passes; null past the buffer's end.
glide::GrVertex* addLitVertex(const Point3F* p, const float* uv);
// Entry 16's textured form and entry 17's plain form (the 2-D bitmaps').
void installTexturedForms(GFXFunctionTable* t);

// Makes a 3-D texture resident on the unit, downloading it when it is not
// (with alpha or as indices). False when it cannot be a board texture.
bool makeResident(int32_t unit, GFXBitmap* bitmap, GFXPalette* palette, bool withAlpha);

}  // namespace glide
