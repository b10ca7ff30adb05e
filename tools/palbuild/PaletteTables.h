#pragma once
// The tables of a palette's records, computed from its colours. Each entry
// is the nearest allowed colour of the shaded, hazed or blended colour, or
// the colour's own index (or the destination's, blending) when that is left
// unchanged, so the full-light row is the identity:
//
//   shade [haze h][shade s][c]: c scaled by s / (shade levels - 1), then
//                                mixed towards the haze colour by h / haze levels
//   haze  [s][c]:                c mixed towards the haze colour by s / (shade levels - 1)
//   blend [source x 256 + destination]: half of each (blend), their sum
//                                (add), or the darker of each component (darken)
//
// The remap tables are the identity; the float tables hold the components
// over 255 and an alpha of 1 (0.5 for blending records).

class GFXPalette;

// Lays the tables out and fills them; false when they cannot be allocated.
bool computePaletteTables(GFXPalette& palette);
