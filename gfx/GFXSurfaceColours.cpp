#include "gfx/GFXSurfaceColours.h"

#include <algorithm>
#include <cmath>

#include "gfx/GFXPalette.h"

uint8_t gammaCorrected(uint8_t c, float gamma) {
  if (!(gamma > 0.0f) || gamma == 1.0f) return c;
  double v = 255.0 * std::pow(double(c) / 255.0, 1.0 / double(gamma));
  return uint8_t(std::min(255.0, std::floor(v + 0.5)));
}

void GFXScreenTint::request(const float* rgb, float newAmount) {
  for (int i = 0; i < 3; ++i) colour[i] = rgb[i];
  amount = newAmount;
}

bool GFXScreenTint::takeChange() {
  if (amount == 0 && appliedAmount == 0) return false;
  if (amount == appliedAmount && colour[0] == appliedColour[0] && colour[1] == appliedColour[1] &&
      colour[2] == appliedColour[2]) {
    return false;
  }
  appliedAmount = amount;
  for (int i = 0; i < 3; ++i) appliedColour[i] = colour[i];
  return true;
}

namespace {
uint8_t tinted(uint8_t c, float k, float tint, float amount) {
  float v = float(c) * k + tint * amount * 255.0f;
  return uint8_t(std::clamp(int(v), 0, 255));
}
}  // namespace

void displayColours(const GFXPaletteEntry* entries, const GFXScreenTint* tint, float gamma,
                    plat::PresenterColour out[256]) {
  for (int i = 0; i < 256; ++i) {
    uint8_t r = entries[i].red, g = entries[i].green, b = entries[i].blue;
    if (tint != nullptr && tint->appliedAmount != 0) {
      const float a = tint->appliedAmount, k = 1.0f - a;
      r = tinted(r, k, tint->appliedColour[0], a);
      g = tinted(g, k, tint->appliedColour[1], a);
      b = tinted(b, k, tint->appliedColour[2], a);
    }
    out[i] = {gammaCorrected(r, gamma), gammaCorrected(g, gamma), gammaCorrected(b, gamma)};
  }
}
