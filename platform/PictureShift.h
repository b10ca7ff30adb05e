#pragma once
// A picture shown moved from its place in its window, as a shaking screen
// is. Every way of showing a canvas in a window (the presenter, the OpenGL
// canvas, the Glide board) moves it by its window's shift, counted in the
// canvas's own pixels: what leaves the picture's place is cut off and what
// the move uncovers stays black. Main thread only.

#include "platform/Window.h"

namespace plat {

// Right and down are positive.
struct PictureShift {
  int x = 0, y = 0;
  bool operator==(const PictureShift&) const = default;
};

// Kept by the window's top-level window until set again; false when the
// handle is not a window.
bool setPictureShift(WindowHandle window, PictureShift shift);
// (0, 0) for a window never shifted and for no window.
PictureShift pictureShift(WindowHandle window);

// How a canvas placed at `place` in a window is shown once shifted.
struct ShiftedShow {
  WindowRect from;   // the part of the canvas shown, in canvas pixels, rows top-down
  WindowRect to;     // where that part goes, in window pixels, rows top-down
  WindowRect whole;  // where the whole canvas goes, before the cut to its place
};
// A shift as large as the canvas leaves nothing to show (empty rectangles).
ShiftedShow shiftedShow(int canvasWidth, int canvasHeight, const WindowRect& place,
                        PictureShift shift);

}  // namespace plat
