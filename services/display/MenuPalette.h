#pragma once
// The colours of a menu screen, which the menu rooms fade and the display
// surface installs.

#include <array>
#include <cstdint>

// 256 colours of red, green and blue, until the graphics palettes arrive.
struct MenuPalette {
  std::array<std::array<uint8_t, 3>, 256> colours{};
};
