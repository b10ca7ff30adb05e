#include <cstddef>
#include <cstdlib>
#include <type_traits>

#include "gfx/GFXBitmap.h"
#include "gfx/soft/BlitRules.h"
#include "gfx/soft/Clip.h"
#include "gfx/soft/SoftEntries.h"

// The stretched blit steps through the source with 32-bit fractions computed
// from the whole bitmap and the whole extent, so a clipped stretch samples
// the same source pixels as the unclipped one.

namespace soft {
namespace {

// Larger extents could let the fractions step one pixel past the bitmap.
constexpr int32_t kMaxExtent = 32767;

struct Steps {
  int32_t whole;      // source pixels per destination pixel
  uint32_t fraction;  // the rest, as a 32-bit fraction, rounded up
};

Steps stepsFor(int32_t sourceSize, int32_t extent) {
  return {sourceSize / extent,
          uint32_t(((uint64_t(sourceSize % extent) << 32) / uint64_t(extent)) + 1)};
}

struct StretchJob {
  const uint8_t* rowStart;
  ptrdiff_t rowStep;  // bytes per source row, negative when mirrored vertically
  Steps columns, rows;
  uint32_t columnStart;  // accumulator values at the start of a row and of the rows
  uint32_t rowAccumulator;
  uint8_t* to;          // first destination pixel of the first row
  int32_t toStep;       // +1, or -1 when mirrored horizontally
  ptrdiff_t toAdvance;  // from after a row to the next row's first pixel
  int32_t w, h;
};

template <typename Rule>
void stretchRows(const Rule& rule, StretchJob job) {
  const uint8_t* rowStart = job.rowStart;
  uint8_t* to = job.to;
  uint32_t rowAccumulator = job.rowAccumulator;
  for (int32_t y = 0; y < job.h; ++y) {
    const uint8_t* from = rowStart;
    uint32_t accumulator = job.columnStart;
    for (int32_t x = 0; x < job.w; ++x, to += job.toStep) {
      applyRule(rule, *from, to);
      uint32_t before = accumulator;
      accumulator += job.columns.fraction;
      from += job.columns.whole + (accumulator < before ? 1 : 0);
    }
    to += job.toAdvance;
    uint32_t before = rowAccumulator;
    rowAccumulator += job.rows.fraction;
    rowStart += job.rowStep * (job.rows.whole + (rowAccumulator < before ? 1 : 0));
  }
}

}  // namespace

void drawBitmapStretch(GFXSurface* surface, GFXBitmap* bitmap, const Point2I* at,
                       const Point2I* extent, uint32_t mirror) {
  if (!isDrawableBitmap(bitmap)) return;
  if (extent->x < 1 || extent->y < 1 || extent->x > kMaxExtent || extent->y > kMaxExtent) return;
  if (!withinReach(at->x) || !withinReach(at->y)) return;
  const int32_t bw = bitmap->width, bh = bitmap->height;
  RectI& destination = surface->lastRect;
  destination = RectI(at->x, at->y, at->x + extent->x - 1, at->y + extent->y - 1);
  RectI source(0, 0, bw - 1, bh - 1);
  int32_t skipX = 0, skipY = 0;
  RectI bounds;
  if (!surface->drawableRect(&bounds)) return;
  if (!clipStretch(&source, &destination, &bounds, &skipX, &skipY, mirror)) return;
  if (mirror & 2) source = RectI(source.x0, bh - 1 - source.y1, source.x1, bh - 1 - source.y0);
  if (mirror & 1) source = RectI(bw - 1 - source.x1, source.y0, bw - 1 - source.x0, source.y1);

  StretchJob job;
  job.w = destination.x1 - destination.x0 + 1;
  job.h = destination.y1 - destination.y0 + 1;
  job.rowStep = (mirror & 2) ? -ptrdiff_t(bitmap->stride) : ptrdiff_t(bitmap->stride);
  job.rowStart =
      bitmap->pixels + ptrdiff_t((mirror & 2) ? source.y1 : source.y0) * bitmap->stride + source.x0;
  job.columns = stepsFor(bw, extent->x);
  job.rows = stepsFor(bh, extent->y);
  job.columnStart = uint32_t(uint64_t(job.columns.fraction) * uint64_t(skipX));
  job.rowAccumulator = uint32_t(uint64_t(job.rows.fraction) * uint64_t(skipY));
  uint8_t* row = surface->pixels + ptrdiff_t(destination.y0) * surface->stride;
  if (mirror & 1) {
    job.to = row + destination.x1;
    job.toStep = -1;
    job.toAdvance = surface->stride + job.w;
  } else {
    job.to = row + destination.x0;
    job.toStep = 1;
    job.toAdvance = surface->stride - job.w;
  }
  withRule(chooseBlitRule(surface, bitmap), [&](const auto& rule) { stretchRows(rule, job); });
}

}  // namespace soft
