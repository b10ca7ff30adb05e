#pragma once
// The pairs of face-renderer functions that a material's flag word selects: the first sets the
// surface state for the material and draws a face, the next draws one more face in that state.
// The render context installs the functions; a flag word without a pair is not drawn.

#include <cstdint>

namespace QZ {

struct FaceBatch;
using FaceRenderer = void (*)(FaceBatch& batch, int32_t face);

struct FaceRendererPair {
  FaceRenderer first = nullptr;
  FaceRenderer next = nullptr;
};

// One pair per kind and shading, and one per texture variant.
enum class FaceRendererSlot : int {
  ColourUnshaded,   // 0x101
  MatchedUnshaded,  // 0x102
  TextureUnshaded,  // 0x103
  ColourFlat,       // 0x201
  MatchedFlat,      // 0x202
  TextureFlat,      // 0x203
  ColourSmooth,     // 0x401
  MatchedSmooth,    // 0x402
  TextureSmooth,    // 0x403
  Transparent,      // 0x1103, 0x1203, 0x1403
  Translucent,      // 0x2103, 0x2203, 0x2403
  Count
};

// The slot of a material flag word; false for a word outside the table.
bool faceRendererSlotOf(uint32_t flags, FaceRendererSlot* slot);
void setFaceRenderers(FaceRendererSlot slot, FaceRenderer first, FaceRenderer next);
FaceRendererPair faceRenderersOf(FaceRendererSlot slot);

}  // namespace QZ
