#pragma once
// Where a bitmap's texture lies in a hardware renderer's own texture
// memory, kept in the bitmap so that finding it costs a few comparisons.

#include <cstdint>

struct GFXTextureResidency {
  uint32_t generation = 0;  // of the texture unit's ring when downloaded
  uint32_t address = 0;
  uint8_t aspect = 0;
  uint8_t format = 0;
  uint8_t smallLod = 0;
  uint8_t largeLod = 0;
  uint32_t stamp = 0;  // of the texture memory it went to; 0 never downloaded
};
