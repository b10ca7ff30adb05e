#include "terrain/grid/GridSquare.h"

TextureRef textureRefOf(const GridSquare& square, int k) {
  switch (k) {
    case 1: return {uint16_t(square.textures12 & 0x1FFF), uint8_t((square.textures12 >> 13) & 7)};
    case 2: return {uint16_t((square.textures12 >> 16) & 0x1FFF), uint8_t(square.textures12 >> 29)};
    case 3: return {uint16_t(square.textures34 & 0x1FFF), uint8_t((square.textures34 >> 13) & 7)};
    case 4: return {uint16_t((square.textures34 >> 16) & 0x1FFF), uint8_t(square.textures34 >> 29)};
    default: return {};
  }
}

void setTextureRef(GridSquare& square, int k, TextureRef ref) {
  uint32_t packed = (ref.index & 0x1FFFu) | (uint32_t(ref.orientation & 7) << 13);
  switch (k) {
    case 1: square.textures12 = (square.textures12 & 0xFFFF0000u) | packed; break;
    case 2: square.textures12 = (square.textures12 & 0xFFFFu) | (packed << 16); break;
    case 3: square.textures34 = (square.textures34 & 0xFFFF0000u) | packed; break;
    case 4: square.textures34 = (square.textures34 & 0xFFFFu) | (packed << 16); break;
    default: break;
  }
}
