#pragma once
// What the window and full-screen surfaces send to the screen: the palette's
// colours with the screen tint (a colour blended in, for flashes) and the
// display gamma applied.

#include <cstdint>

#include "platform/Presenter.h"

struct GFXPaletteEntry;

// round(255 x (c / 255) ^ (1 / gamma)), halves rounded up; gamma 1 (or a
// gamma that is not above 0) leaves the byte as it is.
uint8_t gammaCorrected(uint8_t c, float gamma);

struct GFXScreenTint {
  float colour[3] = {0, 0, 0};  // requested, red, green, blue 0..1
  float amount = 0;             // requested, 0..1
  float appliedColour[3] = {0, 0, 0};
  float appliedAmount = 0;

  void request(const float* rgb, float newAmount);
  // True (and the request becomes the applied tint) when the screen has to
  // change: not when both amounts are 0 or when nothing changed.
  bool takeChange();
};

// 256 colours through the tint (null: none) and the gamma.
void displayColours(const GFXPaletteEntry* entries, const GFXScreenTint* appliedTint, float gamma,
                    plat::PresenterColour out[256]);
