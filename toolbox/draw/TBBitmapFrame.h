#pragma once
// One picture as the blitters draw it: a bitmap's frame, or a buffer
// described as one.

#include <cstdint>

struct TBBitmapFrame {
  int16_t width = 0, height = 0;
  int16_t bytesPerPixel = 0;        // 1 or 2
  int16_t stride = 0;               // bytes per row, a multiple of 4
  const uint8_t* pixels = nullptr;  // top row first; null while not loaded
  // 8-bit frames: the RGB555 words of the frame's palette, for drawing into
  // 16-bit buffers; null without a palette.
  const uint16_t* remap = nullptr;
};

// Draw options.
inline constexpr uint32_t kTBMirrorLeftRight = 1;
inline constexpr uint32_t kTBMirrorTopBottom = 2;
inline constexpr uint32_t kTBTranspose = 4;
inline constexpr uint32_t kTBHalfTurn = 8;  // drawn as both mirrors: 8 as 3, 12 as 7

inline uint32_t TBApplyHalfTurn(uint32_t options) {
  return (options & kTBHalfTurn) ? options ^ 11u : options;
}
