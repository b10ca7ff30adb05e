#pragma once
// A colour chooser of ours on the toolkit's windows: a window over the main
// window with a grid of basic colours, one of them marked as chosen. A click
// marks a colour; Enter or a double click takes the marked one, Escape or
// closing the window takes none. The chooser tells its owner through a
// callback and then goes away; it does not hold the thread while it is open.

#include <cstdint>
#include <functional>

#include "platform/Window.h"

namespace TBColourChooser {
// Colours are 0xRRGGBB.
using Done = std::function<void(bool chosen, uint32_t rgb)>;

inline constexpr int32_t kColumns = 8, kRows = 6;
inline constexpr int32_t kCell = 16;  // pixels of a colour's square, its gap included
// The basic colour of a cell: eight hues (the last the greys) down six steps of brightness.
uint32_t BasicColour(int32_t column, int32_t row);

// Opens the chooser marking the basic colour nearest `rgb`, at x, y in the
// main window (kTBCentre centres it); null when there is no main window.
plat::WindowHandle Open(uint32_t rgb, int32_t x, int32_t y, Done done);
// The colour marked in an open chooser (0 for no chooser).
uint32_t Marked(plat::WindowHandle chooser);
}  // namespace TBColourChooser
