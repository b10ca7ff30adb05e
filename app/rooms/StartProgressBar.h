#pragma once
// The start room's progress bar: a thin track across the foot of the menu
// screen and a thicker bar growing along it from x = 70, in display pixels.

#include "Core/code/Rect.h"

#include <cstdint>

inline constexpr uint8_t kProgressColour = 235;

struct ProgressBarRects {
  RectI track;  // corners inclusive
  RectI bar;
};

// The bar reaches the track's end (x = 570) at 100 percent and is a single
// column at x = 70 at 0 percent.
ProgressBarRects startProgressBarRects(int percent);

// The start room's progress drawer: locks the display surface, fills the
// track and the bar (the display hooks' fillRect), unlocks it and finishes
// the frame.
void drawStartProgressBar(int percent);
