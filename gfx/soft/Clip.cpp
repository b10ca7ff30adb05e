#include "gfx/soft/Clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

bool intersectRect(RectI* a, const RectI* b) {
  a->x0 = std::max(a->x0, b->x0);
  a->y0 = std::max(a->y0, b->y0);
  a->x1 = std::min(a->x1, b->x1);
  a->y1 = std::min(a->y1, b->y1);
  return a->x1 - a->x0 >= 0 && a->y1 - a->y0 >= 0;
}

void unionRect(const RectI* a, const RectI* b, RectI* out) {
  RectI r(std::min(a->x0, b->x0), std::min(a->y0, b->y0), std::max(a->x1, b->x1),
          std::max(a->y1, b->y1));
  *out = r;
}

namespace {
// The proportions are taken in floating point and truncated toward zero;
// the sums are formed in 64 bits, so far-away end points cannot overflow.
int32_t truncated(double v) {
  v = std::trunc(v);
  if (v < double(INT32_MIN)) return INT32_MIN;
  if (v > double(INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(v);
}
int32_t moved(int32_t start, double by) { return truncated(double(start) + std::trunc(by)); }
}  // namespace

bool clipLine(Point2I* pIn, Point2I* qIn, const RectI* clip) {
  Point2I p = *pIn, q = *qIn;
  if ((p.x > clip->x1 && q.x > clip->x1) || (p.x < clip->x0 && q.x < clip->x0) ||
      (p.y > clip->y1 && q.y > clip->y1) || (p.y < clip->y0 && q.y < clip->y0)) {
    return false;
  }
  bool exchanged = false;
  if (p.x > q.x) {
    std::swap(p, q);
    exchanged = !exchanged;
  }
  double dx = double(q.x) - p.x, dy = double(q.y) - p.y;
  if (p.x < clip->x0) {
    p.y = moved(p.y, dy * (double(clip->x0) - p.x) / dx);
    p.x = clip->x0;
    dx = double(q.x) - p.x;
    dy = double(q.y) - p.y;
  }
  if (q.x > clip->x1) {
    q.y = truncated((double(clip->x1) - p.x) / dx * dy + p.y);
    q.x = clip->x1;
  }
  if ((p.y > clip->y1 && q.y > clip->y1) || (p.y < clip->y0 && q.y < clip->y0)) return false;
  if (p.y > q.y) {
    std::swap(p, q);
    exchanged = !exchanged;
  }
  dx = double(q.x) - p.x;
  dy = double(q.y) - p.y;
  if (p.y < clip->y0) {
    p.x = moved(p.x, dx * (double(clip->y0) - p.y) / dy);
    p.y = clip->y0;
    dx = double(q.x) - p.x;
    dy = double(q.y) - p.y;
  }
  if (q.y > clip->y1) {
    q.x = truncated(p.x + (double(clip->y1) - p.y) / dy * dx);
    q.y = clip->y1;
  }
  if (exchanged) std::swap(p, q);
  *pIn = p;
  *qIn = q;
  return true;
}

bool clipBlit(RectI* source, const RectI* bounds, RectI* destination, const RectI* clip) {
  if (source->x0 < bounds->x0) {
    destination->x0 += bounds->x0 - source->x0;
    source->x0 = bounds->x0;
  }
  if (source->y0 < bounds->y0) {
    destination->y0 += bounds->y0 - source->y0;
    source->y0 = bounds->y0;
  }
  if (source->x1 > bounds->x1) {
    destination->x1 += bounds->x1 - source->x1;
    source->x1 = bounds->x1;
  }
  if (source->y1 > bounds->y1) {
    destination->y1 += bounds->y1 - source->y1;
    source->y1 = bounds->y1;
  }
  if (destination->x0 < clip->x0) {
    source->x0 += clip->x0 - destination->x0;
    destination->x0 = clip->x0;
  }
  if (destination->y0 < clip->y0) {
    source->y0 += clip->y0 - destination->y0;
    destination->y0 = clip->y0;
  }
  if (destination->x1 > clip->x1) {
    source->x1 += clip->x1 - destination->x1;
    destination->x1 = clip->x1;
  }
  if (destination->y1 > clip->y1) {
    source->y1 += clip->y1 - destination->y1;
    destination->y1 = clip->y1;
  }
  return source->x0 <= source->x1 && source->y0 <= source->y1;
}

// The stretch loops walk the destination rows top down in every mirror mode
// (a vertical mirror reads the source upward instead) and the columns from
// the right when mirrored horizontally, so the skips are the pixels clipped
// where the walk starts: a clipped blit then samples the same source pixels
// as the unclipped one.
bool clipStretch(RectI* source, RectI* destination, const RectI* clip, int32_t* skipX,
                 int32_t* skipY, uint32_t mirror) {
  const int64_t sw = int64_t(source->x1) - source->x0 + 1,
                sh = int64_t(source->y1) - source->y0 + 1;
  const int64_t dw = int64_t(destination->x1) - destination->x0 + 1;
  const int64_t dh = int64_t(destination->y1) - destination->y0 + 1;
  if (dw <= 0 || dh <= 0) return false;
  if (destination->x1 > clip->x1) {
    // Mirrored rows start at the right: the clipped pixels there are skipped.
    *skipX = (mirror & 1) ? destination->x1 - clip->x1 : 0;
    source->x1 += int32_t((int64_t(clip->x1) - destination->x1) * sw / dw);
    destination->x1 = clip->x1;
  }
  if (destination->y1 > clip->y1) {
    *skipY = 0;
    source->y1 += int32_t((int64_t(clip->y1) - destination->y1) * sh / dh);
    destination->y1 = clip->y1;
  }
  if (destination->x0 < clip->x0) {
    int64_t k = int64_t(clip->x0) - destination->x0;
    if (!(mirror & 1)) *skipX = int32_t(k);  // mirrored, the walk ends here
    source->x0 += int32_t(sw * k / dw);
    destination->x0 = clip->x0;
  }
  if (destination->y0 < clip->y0) {
    int64_t k = int64_t(clip->y0) - destination->y0;
    *skipY = int32_t(k);
    source->y0 += int32_t(sh * k / dh);
    destination->y0 = clip->y0;
  }
  return source->x0 <= source->x1 && source->y0 <= source->y1 &&
         destination->x0 <= destination->x1 && destination->y0 <= destination->y1;
}
