// Lines and rectangles in a buffer's current colour.
#include "toolbox/draw/TBLines.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "toolbox/draw/TBBlitLoops.h"
#include "toolbox/draw/TBBuffer.h"
#include "toolbox/draw/TBDirty.h"

namespace {

constexpr int64_t kOne = 65536;  // 1.0 in 16.16

// d × t rounded half away from zero, then ÷ 1.0.
int32_t scaleBy(int32_t d, int64_t t) {
  int64_t product = int64_t(d) * t;
  product += product < 0 ? -kOne / 2 : kOne / 2;
  return int32_t(product / kOne);
}

// The spans of the line being drawn; sized to the tallest line yet.
std::vector<TBLineSpan> gLineScratch;

}  // namespace

bool TBClipLine(TBPoint* p1, TBPoint* p2, int32_t left, int32_t top, int32_t right,
                int32_t bottom) {
  const int64_t dx = int64_t(p2->x) - p1->x, dy = int64_t(p2->y) - p1->y;
  const int64_t p[4] = {-dx, dx, -dy, dy};
  const int64_t q[4] = {int64_t(p1->x) - left, int64_t(right) - p1->x, int64_t(p1->y) - top,
                        int64_t(bottom) - p1->y};
  int64_t t0 = 0, t1 = kOne;
  for (int edge = 0; edge < 4; ++edge) {
    if (p[edge] == 0) {
      if (q[edge] < 0) return false;
      continue;
    }
    int64_t r = q[edge] * kOne / p[edge];
    if (p[edge] < 0) {
      if (r > t1) return false;
      if (r > t0) t0 = r;
    } else {
      if (r < t0) return false;
      if (r < t1) t1 = r;
    }
  }
  const TBPoint start = *p1;
  if (t1 < kOne) {
    p2->x = start.x + scaleBy(int32_t(dx), t1);
    p2->y = start.y + scaleBy(int32_t(dy), t1);
  }
  if (t0 > 0) {
    p1->x = start.x + scaleBy(int32_t(dx), t0);
    p1->y = start.y + scaleBy(int32_t(dy), t0);
  }
  return true;
}

void TBLineSpans(const TBLine& line, std::vector<TBLineSpan>* spans) {
  int32_t x1 = line.x1, y1 = line.y1, x2 = line.x2, y2 = line.y2;
  if (y2 < y1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const uint32_t rows = uint32_t(y2 - y1) + 1;
  const uint32_t columns = uint32_t(std::abs(x2 - x1)) + 1;
  const int32_t direction = x2 < x1 ? -1 : 1;
  spans->resize(rows);
  // A 32-bit fraction accumulator that starts at half a step.
  uint64_t accumulator = uint64_t(1) << 31;
  if (columns >= rows) {
    const uint32_t whole = columns / rows;
    const uint64_t fraction = (uint64_t(columns % rows) << 32) / rows;
    int32_t column = x1;
    for (uint32_t i = 0; i < rows; ++i) {
      accumulator += fraction;
      int32_t run = int32_t(whole + (accumulator >> 32));
      accumulator &= 0xFFFFFFFFu;
      TBLineSpan& span = (*spans)[i];
      span.row = y1 + int32_t(i);
      span.length = run;
      span.first = direction > 0 ? column : column - run + 1;
      column += direction * run;
    }
    return;
  }
  // Steeper than 45 degrees: one pixel a row, the column stepping by the
  // accumulator.
  const uint64_t step = (uint64_t(columns - 1) << 32) / (rows - 1);
  uint64_t position = accumulator;
  for (uint32_t i = 0; i < rows; ++i, position += step) {
    TBLineSpan& span = (*spans)[i];
    span.row = y1 + int32_t(i);
    span.length = 1;
    span.first = x1 + direction * int32_t(position >> 32);
  }
}

void TBBuffer::DrawLine(const TBLine& line) {
  if (IsFallback()) return;
  int32_t left, top, right, bottom;
  GetClipBounds(&left, &top, &right, &bottom);
  TBPoint p1{line.x1, line.y1}, p2{line.x2, line.y2};
  if (!TBClipLine(&p1, &p2, left, top, right - 1, bottom - 1)) return;
  if (pixels_ != nullptr && (bytesPerPixel_ == 1 || bytesPerPixel_ == 2)) {
    TBLineSpans({p1.x, p1.y, p2.x, p2.y}, &gLineScratch);
    BeginDraw(0);
    for (const TBLineSpan& span : gLineScratch) {
      // The clipped end points are rounded, and a run may reach a pixel past
      // them: each span is kept inside the clip as it is drawn.
      if (span.row < top || span.row >= bottom) continue;
      const int32_t first = std::max(span.first, left);
      const int32_t length = std::min(span.first + span.length, right) - first;
      if (length <= 0) continue;
      uint8_t* row = pixels_ + ptrdiff_t(span.row) * stride_;
      if (bytesPerPixel_ == 1) {
        std::memset(row + first, int(colour_ & 0xFF), size_t(length));
      } else {
        auto* words = reinterpret_cast<uint16_t*>(row) + first;
        for (int32_t i = 0; i < length; ++i) words[i] = uint16_t(colour_);
      }
    }
    EndDraw(0);
  }
  if ((flags_ & kTBRecordDirty) != 0 && dirty_ != nullptr) {
    TBRect clip{clipX_, clipY_, clipW_, clipH_};
    dirty_->AddLine(line, &clip);
  }
}

void TBBuffer::DrawRect(const TBRect& rect) {
  if (IsFallback() || rect.width < 1 || rect.height < 1) return;
  const int32_t right = rect.x + rect.width - 1, bottom = rect.y + rect.height - 1;
  if ((flags_ & kTBFill) == 0) {
    DrawLine({rect.x, rect.y, right, rect.y});
    DrawLine({right, rect.y, right, bottom});
    DrawLine({rect.x, bottom, right, bottom});
    DrawLine({rect.x, rect.y, rect.x, bottom});
    return;
  }
  TBRect r = rect;
  if (r.x < clipX_) {
    r.width -= clipX_ - r.x;
    r.x = clipX_;
  }
  if (r.y < clipY_) {
    r.height -= clipY_ - r.y;
    r.y = clipY_;
  }
  if (r.x + r.width > clipX_ + clipW_) r.width = clipX_ + clipW_ - r.x;
  if (r.y + r.height > clipY_ + clipH_) r.height = clipY_ + clipH_ - r.y;
  if (r.width < 1 || r.height < 1) return;
  if (r.width == 1 || r.height == 1) {
    DrawLine({r.x, r.y, r.x + r.width - 1, r.y + r.height - 1});
    return;
  }
  const TBLoopTable<TBFillLoop>* table = bytesPerPixel_ == 1   ? &kTBFill8
                                         : bytesPerPixel_ == 2 ? &kTBFill16
                                                               : nullptr;
  if (table == nullptr || pixels_ == nullptr) return;
  TBFillArgs fill;
  fill.dst = pixels_ + ptrdiff_t(r.y) * stride_ + ptrdiff_t(r.x) * bytesPerPixel_;
  fill.dstStride = stride_;
  fill.width = r.width;
  fill.height = r.height;
  fill.colour = colour_;
  fill.phase = (r.x + r.y) & 1;
  BeginDraw(0);
  (*table)[TBModeIndex(flags_)](fill);
  EndDraw(0);
  MarkDirty(r.x, r.y, r.width, r.height);
}
