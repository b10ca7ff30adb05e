#pragma once
// The inner loops of bitmap drawing and filling, one per depth pair and
// drawing mode, picked from tables indexed by the mode. The callers clip and
// hand over pointers, counts and steps.

#include <array>
#include <cstddef>
#include <cstdint>

// The 5-bit mode of a buffer's flags: transparent, translate, under,
// stipple, exclusive-or.
inline constexpr uint32_t kTBModeTransparent = 1;
inline constexpr uint32_t kTBModeTranslate = 2;
inline constexpr uint32_t kTBModeUnder = 4;
inline constexpr uint32_t kTBModeStipple = 8;
inline constexpr uint32_t kTBModeExclusiveOr = 16;
inline constexpr int kTBModes = 32;
uint32_t TBModeIndex(uint32_t bufferFlags);

// A walk: the source pointer moves by a fixed step per destination column
// and per destination row (unscaled, mirrored and rotated drawing).
struct TBWalk {
  uint8_t* dst = nullptr;
  ptrdiff_t dstStride = 0;  // bytes from one destination row to the next
  const uint8_t* src = nullptr;
  ptrdiff_t srcColumnStep = 0;  // bytes per destination column
  ptrdiff_t srcRowStep = 0;     // bytes per destination row
  int32_t width = 0, height = 0;
  const uint16_t* remap = nullptr;  // 8-bit sources into 16-bit buffers
  int32_t phase = 0;                // (x + y) & 1 of the first destination pixel
};

// A mapped draw (scaling): destination pixel (i, j) reads the source at
// src + columnOffset[i] + rowOffset[j].
struct TBMapped {
  uint8_t* dst = nullptr;
  ptrdiff_t dstStride = 0;
  const uint8_t* src = nullptr;
  const ptrdiff_t* columnOffset = nullptr;
  const ptrdiff_t* rowOffset = nullptr;
  int32_t width = 0, height = 0;
  const uint16_t* remap = nullptr;
  int32_t phase = 0;
};

struct TBFillArgs {
  uint8_t* dst = nullptr;
  ptrdiff_t dstStride = 0;
  int32_t width = 0, height = 0;
  uint32_t colour = 0;
  int32_t phase = 0;
};

using TBWalkLoop = void (*)(const TBWalk&);
using TBMappedLoop = void (*)(const TBMapped&);
using TBFillLoop = void (*)(const TBFillArgs&);

template <class Loop>
using TBLoopTable = std::array<Loop, kTBModes>;

extern const TBLoopTable<TBWalkLoop> kTBDraw8To8, kTBDraw8To16, kTBDraw16To16;
extern const TBLoopTable<TBMappedLoop> kTBScaled8To8, kTBScaled8To16, kTBScaled16To16;
extern const TBLoopTable<TBFillLoop> kTBFill8, kTBFill16;
