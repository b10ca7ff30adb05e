#pragma once
// Line clipping and the horizontal spans a line is drawn with.

#include <cstdint>
#include <vector>

#include "toolbox/draw/TBGeometry.h"

// Clips the segment to the inclusive rectangle (left, top, right, bottom)
// in 16.16 fixed point; false when nothing is left, else the end points
// move in place.
bool TBClipLine(TBPoint* p1, TBPoint* p2, int32_t left, int32_t top, int32_t right, int32_t bottom);

// One row of a line: `length` pixels from `first`.
struct TBLineSpan {
  int32_t row = 0, first = 0, length = 0;
};

// The spans of a line, top row first, one per row: the runs of
// neighbouring rows touch and differ in length by at most one.
void TBLineSpans(const TBLine& line, std::vector<TBLineSpan>* spans);
