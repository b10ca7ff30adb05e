#pragma once
// What draws translucently over the world (smoke, fire, cloud): the software
// rasteriser mixes it half and half with what lies behind it through this
// record of the game's palette, its blend record; the boards draw it at this
// alpha.

#include <cstdint>

namespace QZ {

inline constexpr uint32_t kHalfBlendRecord = 1;
inline constexpr float kHalfBlendAlpha = 0.5f;

}  // namespace QZ
