#include "world/missiongen/Formation.h"

namespace {

constexpr int kSizes[kFormationCodes] = {1, 2, 3, 4, 6, 8, 9, 12, 16};
constexpr float kFeetToMetres = 0.3048f;
constexpr float kStep = 182.88f;  // 600 ft between elements
constexpr float kRise = 3.048f;   // 10 ft stacked per element

Point3F offset(int slot, float w, uint32_t code) {
  switch (code) {
    case 1: return {-kStep, w, kRise};
    case 2: return slot == 1 ? Point3F(-kStep, w, kRise) : Point3F(kStep, -w, kRise);
    case 3:
      if (slot == 1) return {kStep, -w, -kRise};
      if (slot == 2) return {-kStep, w, kRise};
      if (slot == 3) return {-2 * kStep, 2 * w, 2 * kRise};
      return {0, 0, 0};
    case 4: {
      Point3F p = slot % 3 ? offset(slot % 3, w, 2) : Point3F(0, 0, 0);
      if (slot >= 3) p += Point3F(0, w, kRise);
      return p;
    }
    case 5: {
      Point3F p = slot % 4 ? offset(slot % 4, w, 3) : Point3F(0, 0, 0);
      if (slot >= 4) p += Point3F(-4 * kStep, -2 * w, 0);
      return p;
    }
    case 6: {
      Point3F p = slot % 3 ? offset(slot % 3, w, 2) : Point3F(0, 0, 0);
      if (slot >= 6)
        p += Point3F(2 * kStep, w, -kRise);
      else if (slot >= 3)
        p += Point3F(-2 * kStep, w, kRise);
      return p;
    }
    case 7: {
      Point3F p = slot % 8 ? offset(slot % 8, w, 5) : Point3F(0, 0, 0);
      if (slot >= 8) p += Point3F(2 * kStep, 2 * w, 2 * kRise);
      if (slot >= 4) p += Point3F(-2 * kStep, 2 * w, -2 * kRise);
      return p;
    }
    case 8: {
      Point3F p = slot % 12 ? offset(slot % 12, w, 7) : Point3F(0, 0, 0);
      if (slot >= 12) p += Point3F(8 * kStep, 8 * w, 8 * kRise);
      return p;
    }
    default: return {0, 0, 0};
  }
}

}  // namespace

int formationSize(int code) { return code >= 0 && code < kFormationCodes ? kSizes[code] : 1; }

uint32_t formationCode(int pilots) {
  if (pilots < 1 || pilots > 16) return 0;
  for (uint32_t code = 0; code < kFormationCodes; ++code)
    if (pilots <= kSizes[code]) return code;
  return 0;
}

Point3F formationOffset(int slot, float wingSpanFeet, uint32_t code) {
  if (slot <= 0 || code == 0) return {0, 0, 0};
  return offset(slot, wingSpanFeet * kFeetToMetres, code);
}
