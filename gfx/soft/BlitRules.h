#pragma once
// The pixel rules of the bitmap blits and the choice among them: opaque,
// opaque through the palette record's remap table, transparent (source 0
// leaves the destination), transparent remapped, and translucent through the
// record's blend table [source x 256 + destination]. The tables are plain
// members, set per call.

#include <cstdint>

class GFXBitmap;
class GFXSurface;

namespace soft {

enum class BlitRule { Opaque, OpaqueRemap, Transparent, TransparentRemap, Translucent };

struct BlitTables {
  BlitRule rule = BlitRule::Opaque;
  const uint8_t* remap = nullptr;
  const uint8_t* blend = nullptr;
};

// The rule and tables for drawing this bitmap on this surface.
BlitTables chooseBlitRule(const GFXSurface* surface, const GFXBitmap* bitmap);

struct OpaqueRule {
  uint8_t operator()(uint8_t s, uint8_t) const { return s; }
  static constexpr bool kSkipsZero = false;
};
struct RemapRule {
  const uint8_t* remap;
  uint8_t operator()(uint8_t s, uint8_t) const { return remap[s]; }
  static constexpr bool kSkipsZero = false;
};
struct TransparentRule {
  uint8_t operator()(uint8_t s, uint8_t) const { return s; }
  static constexpr bool kSkipsZero = true;
};
struct TransparentRemapRule {
  const uint8_t* remap;
  uint8_t operator()(uint8_t s, uint8_t) const { return remap[s]; }
  static constexpr bool kSkipsZero = true;
};
struct TranslucentRule {
  const uint8_t* blend;
  uint8_t operator()(uint8_t s, uint8_t d) const { return blend[s * 256 + d]; }
  static constexpr bool kSkipsZero = false;
};

template <typename Rule>
inline void applyRule(const Rule& rule, uint8_t s, uint8_t* d) {
  if (Rule::kSkipsZero && s == 0) return;
  *d = rule(s, *d);
}

// Calls f with the rule object of the tables.
template <typename F>
inline void withRule(const BlitTables& tables, F&& f) {
  switch (tables.rule) {
    case BlitRule::Opaque: f(OpaqueRule{}); break;
    case BlitRule::OpaqueRemap: f(RemapRule{tables.remap}); break;
    case BlitRule::Transparent: f(TransparentRule{}); break;
    case BlitRule::TransparentRemap: f(TransparentRemapRule{tables.remap}); break;
    case BlitRule::Translucent: f(TranslucentRule{tables.blend}); break;
  }
}

// Coordinates far enough from the surface that no sum of them overflows;
// nothing beyond them can be seen on any surface.
inline bool withinReach(int32_t v) { return v > -(1 << 29) && v < (1 << 29); }

// A bitmap the 8-bit blits can read: 8 bits, pixels, positive size.
bool isDrawableBitmap(const GFXBitmap* bitmap);

}  // namespace soft
