#include "shapes/materials/FaceRenderers.h"

namespace QZ {

namespace {

FaceRendererPair installed[int(FaceRendererSlot::Count)];

}  // namespace

bool faceRendererSlotOf(uint32_t flags, FaceRendererSlot* slot) {
  const uint32_t kind = flags & 0xF;       // 1 colour, 2 matched colour, 3 texture
  const uint32_t shading = flags & 0x700;  // 0x100 unshaded, 0x200 flat, 0x400 smooth
  const uint32_t variant = flags & 0x3000;
  if ((flags & ~0x370Fu) != 0 || kind < 1 || kind > 3) return false;
  int shade = 0;
  switch (shading) {
    case 0x100: shade = 0; break;
    case 0x200: shade = 1; break;
    case 0x400: shade = 2; break;
    default: return false;
  }
  if (variant == 0) {
    *slot = FaceRendererSlot(shade * 3 + int(kind) - 1);
    return true;
  }
  if (kind != 3 || variant == 0x3000) return false;
  *slot = variant == 0x1000 ? FaceRendererSlot::Transparent : FaceRendererSlot::Translucent;
  return true;
}

void setFaceRenderers(FaceRendererSlot slot, FaceRenderer first, FaceRenderer next) {
  installed[int(slot)] = {first, next};
}

FaceRendererPair faceRenderersOf(FaceRendererSlot slot) { return installed[int(slot)]; }

}  // namespace QZ
