#pragma once
// Rectangle and line clipping shared by the drawing tables of every renderer.
// Rectangles have inclusive corners.

#include <cstdint>

#include "Core/code/Point.h"
#include "Core/code/Rect.h"

// a becomes a intersected with b; true when a is not empty.
bool intersectRect(RectI* a, const RectI* b);
// The smallest rectangle holding a and b.
void unionRect(const RectI* a, const RectI* b, RectI* out);
// Moves both end points onto the rectangle; false when the segment lies outside.
bool clipLine(Point2I* p, Point2I* q, const RectI* clip);
// Clips a source rectangle to the bitmap bounds and its destination to the
// clip rectangle, moving the matching edges of the other by the same amount.
// True when something is left to copy.
bool clipBlit(RectI* source, const RectI* sourceBounds, RectI* destination, const RectI* clip);
// Clips a stretched blit's destination, moving the source edges in
// proportion; skipX and skipY receive the destination pixels skipped at the
// start of a row and column (the caller starts them at 0). True when
// something is left to draw.
bool clipStretch(RectI* source, RectI* destination, const RectI* clip, int32_t* skipX,
                 int32_t* skipY, uint32_t mirror);
