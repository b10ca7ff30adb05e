// Drawing bitmap frames into buffers: clipping, the mirror and rotation
// options, and the choice of the inner loop.
#include <vector>

#include "toolbox/base/TBError.h"
#include "toolbox/draw/TBBlitLoops.h"
#include "toolbox/draw/TBBuffer.h"

namespace {

// The part of a destination rectangle inside the clip: columns cut on the
// left and right, rows cut at the top and bottom.
struct Cut {
  int32_t left = 0, right = 0, top = 0, bottom = 0;
  int32_t width = 0, height = 0;
};

bool cutToClip(const TBBuffer& buffer, int32_t x, int32_t y, int32_t w, int32_t h, Cut* cut) {
  int32_t left, top, right, bottom;
  buffer.GetClipBounds(&left, &top, &right, &bottom);
  if (int64_t(x) + w <= left || int64_t(y) + h <= top || x >= right || y >= bottom) return false;
  cut->left = x < left ? left - x : 0;
  cut->top = y < top ? top - y : 0;
  cut->right = int64_t(x) + w > right ? int32_t(int64_t(x) + w - right) : 0;
  cut->bottom = int64_t(y) + h > bottom ? int32_t(int64_t(y) + h - bottom) : 0;
  cut->width = w - cut->left - cut->right;
  cut->height = h - cut->top - cut->bottom;
  return cut->width >= 1 && cut->height >= 1;
}

bool usable(const TBBitmapFrame* frame) {
  if (frame == nullptr || frame->pixels == nullptr || frame->width < 1 || frame->height < 1)
    return false;
  if (frame->bytesPerPixel != 1 && frame->bytesPerPixel != 2) return false;
  return frame->stride >= frame->width * frame->bytesPerPixel;
}

const char* const kNoRemap =
    "TBBuffer::Draw(Bitmap) : Drawing to 16 bit buffer with a 8 bit bitmap that has no remap "
    "table.";

// The inner loop for a frame's depth on a buffer's and its mode, or null
// when there is none; an 8-bit frame on a 16-bit buffer needs the frame's
// remap table.
template <class Loop>
Loop pickLoop(const TBBitmapFrame& frame, int32_t bufferBytes, uint32_t bufferFlags,
              const TBLoopTable<Loop>& from8To8, const TBLoopTable<Loop>& from8To16,
              const TBLoopTable<Loop>& from16To16) {
  const TBLoopTable<Loop>* table = nullptr;
  if (frame.bytesPerPixel == 1 && bufferBytes == 1) {
    table = &from8To8;
  } else if (frame.bytesPerPixel == 1 && bufferBytes == 2) {
    if (frame.remap == nullptr) {
      TBDebugPrintf("%s", kNoRemap);
      return nullptr;
    }
    table = &from8To16;
  } else if (frame.bytesPerPixel == 2 && bufferBytes == 2) {
    table = &from16To16;
  }
  return table != nullptr ? (*table)[TBModeIndex(bufferFlags)] : nullptr;
}

// Source offsets of nearest-neighbour sampling: destination position u of
// `size` samples position (u * q) + carries of a 32-bit fraction, so a cut
// part of the destination reads the same source as the uncut draw.
void sampleOffsets(int32_t sourceSize, int32_t size, int32_t cut, int32_t count, bool mirrored,
                   ptrdiff_t unit, std::vector<ptrdiff_t>* out) {
  out->resize(size_t(count));
  int64_t whole = sourceSize / size;
  uint64_t fraction = (uint64_t(sourceSize % size) << 32) / uint64_t(size);
  for (int32_t i = 0; i < count; ++i) {
    int64_t u = cut + i;
    if (mirrored) u = size - 1 - u;
    int64_t at = u * whole + int64_t((uint64_t(u) * fraction) >> 32);
    (*out)[size_t(i)] = ptrdiff_t(at) * unit;
  }
}

}  // namespace

void TBBuffer::Draw(const TBBitmapFrame* frame, int32_t x, int32_t y, uint32_t options) {
  if (IsFallback() || !usable(frame)) return;
  options = TBApplyHalfTurn(options);
  if (options & kTBTranspose) return DrawRotated(frame, x, y, options);
  Cut cut;
  if (!cutToClip(*this, x, y, frame->width, frame->height, &cut)) return;
  const int32_t b = frame->bytesPerPixel, s = frame->stride;
  bool mirrorX = (options & kTBMirrorLeftRight) != 0, mirrorY = (options & kTBMirrorTopBottom) != 0;
  int32_t column = mirrorX ? frame->width - 1 - cut.left : cut.left;
  int32_t row = mirrorY ? frame->height - 1 - cut.top : cut.top;

  TBWalk walk;
  walk.src = frame->pixels + ptrdiff_t(row) * s + ptrdiff_t(column) * b;
  walk.srcColumnStep = mirrorX ? -b : b;
  walk.srcRowStep = mirrorY ? -s : s;
  walk.width = cut.width;
  walk.height = cut.height;
  walk.phase = (x + cut.left + y + cut.top) & 1;
  walk.remap = frame->remap;  // read by the remapping loops alone
  const TBWalkLoop loop =
      pickLoop(*frame, bytesPerPixel_, flags_, kTBDraw8To8, kTBDraw8To16, kTBDraw16To16);
  if (loop == nullptr || pixels_ == nullptr) return;
  walk.dst = pixels_ + ptrdiff_t(y + cut.top) * stride_ + ptrdiff_t(x + cut.left) * bytesPerPixel_;
  walk.dstStride = stride_;
  BeginDraw(0);
  loop(walk);
  EndDraw(0);
  MarkDirty(x + cut.left, y + cut.top, cut.width, cut.height);
}

void TBBuffer::DrawRotated(const TBBitmapFrame* frame, int32_t x, int32_t y, uint32_t options) {
  if (IsFallback() || !usable(frame) || frame->bytesPerPixel != 1 || bytesPerPixel_ != 1) return;
  options = TBApplyHalfTurn(options) & 3;
  const int32_t w = frame->width, h = frame->height, s = frame->stride;
  // The drawn rectangle is the frame's height wide and its width high.
  Cut cut;
  if (!cutToClip(*this, x, y, h, w, &cut)) return;
  // Destination column X reads frame row H - 1 - X (options 0, 1) or X;
  // destination row Y reads frame column Y (options 0, 2) or W - 1 - Y.
  bool rowsDown = options >= 2, columnsUp = (options & 1) != 0;
  int32_t row = rowsDown ? cut.left : h - 1 - cut.left;
  int32_t column = columnsUp ? w - 1 - cut.top : cut.top;
  TBWalk walk;
  walk.src = frame->pixels + ptrdiff_t(row) * s + column;
  walk.srcColumnStep = rowsDown ? s : -s;
  walk.srcRowStep = columnsUp ? -1 : 1;
  walk.width = cut.width;
  walk.height = cut.height;
  walk.phase = (x + cut.left + y + cut.top) & 1;
  if (pixels_ == nullptr) return;
  TBWalkLoop loop = kTBDraw8To8[TBModeIndex(flags_)];
  walk.dst = pixels_ + ptrdiff_t(y + cut.top) * stride_ + (x + cut.left);
  walk.dstStride = stride_;
  BeginDraw(0);
  loop(walk);
  EndDraw(0);
  MarkDirty(x + cut.left, y + cut.top, cut.width, cut.height);
}

void TBBuffer::DrawScaled(const TBBitmapFrame* frame, int32_t x, int32_t y, int32_t width,
                          int32_t height, uint32_t options) {
  if (IsFallback() || !usable(frame) || width < 1 || height < 1) return;
  options = TBApplyHalfTurn(options);
  if (options & kTBTranspose) return DrawScaledRotated(frame, x, y, width, height, options);
  Cut cut;
  if (!cutToClip(*this, x, y, width, height, &cut)) return;
  const int32_t b = frame->bytesPerPixel;
  const TBMappedLoop loop =
      pickLoop(*frame, bytesPerPixel_, flags_, kTBScaled8To8, kTBScaled8To16, kTBScaled16To16);
  if (loop == nullptr || pixels_ == nullptr) return;
  TBMapped mapped;
  mapped.remap = frame->remap;  // read by the remapping loops alone
  std::vector<ptrdiff_t> columns, rows;
  sampleOffsets(frame->width, width, cut.left, cut.width, (options & kTBMirrorLeftRight) != 0, b,
                &columns);
  sampleOffsets(frame->height, height, cut.top, cut.height, (options & kTBMirrorTopBottom) != 0,
                frame->stride, &rows);
  mapped.src = frame->pixels;
  mapped.columnOffset = columns.data();
  mapped.rowOffset = rows.data();
  mapped.width = cut.width;
  mapped.height = cut.height;
  mapped.phase = (x + cut.left + y + cut.top) & 1;
  mapped.dst =
      pixels_ + ptrdiff_t(y + cut.top) * stride_ + ptrdiff_t(x + cut.left) * bytesPerPixel_;
  mapped.dstStride = stride_;
  BeginDraw(0);
  loop(mapped);
  EndDraw(0);
  MarkDirty(x + cut.left, y + cut.top, cut.width, cut.height);
}

void TBBuffer::DrawScaledRotated(const TBBitmapFrame* frame, int32_t x, int32_t y, int32_t width,
                                 int32_t height, uint32_t options) {
  if (IsFallback() || !usable(frame) || width < 1 || height < 1) return;
  if (frame->bytesPerPixel != 1 || bytesPerPixel_ != 1 || pixels_ == nullptr) return;
  options = TBApplyHalfTurn(options) & 3;
  // The transposed figure: `height` wide and `width` high. Destination
  // columns sample frame rows, destination rows frame columns.
  Cut cut;
  if (!cutToClip(*this, x, y, height, width, &cut)) return;
  std::vector<ptrdiff_t> columns, rows;
  sampleOffsets(frame->height, height, cut.left, cut.width, options < 2, frame->stride, &columns);
  sampleOffsets(frame->width, width, cut.top, cut.height, (options & 1) != 0, 1, &rows);
  TBMapped mapped;
  mapped.src = frame->pixels;
  mapped.columnOffset = columns.data();
  mapped.rowOffset = rows.data();
  mapped.width = cut.width;
  mapped.height = cut.height;
  mapped.phase = (x + cut.left + y + cut.top) & 1;
  mapped.dst = pixels_ + ptrdiff_t(y + cut.top) * stride_ + (x + cut.left);
  mapped.dstStride = stride_;
  BeginDraw(0);
  kTBScaled8To8[TBModeIndex(flags_)](mapped);
  EndDraw(0);
  MarkDirty(x + cut.left, y + cut.top, cut.width, cut.height);
}
