#include "gfx/soft/SpanSorter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace soft {

namespace {

constexpr int32_t kRecordStep = 1000;
constexpr int32_t kEdgeStep = 1000;
constexpr int32_t kSpanStep = 30000;
constexpr int32_t kChunkWords = 16;
// The span store never grows past this many words (512 MiB), far beyond any
// frame of the surfaces we draw; a frame that would need more loses spans
// instead of exhausting memory.
constexpr int32_t kMaxSpanWords = 1 << 27;

// Vertices further out than this are refused before any fixed-point work.
bool usableVertex(const ScreenVertex& v) {
  return v.x >= -1.0f && v.x <= 4096.0f && v.y >= -1.0f && v.y <= 4096.0f && std::isfinite(v.q);
}

}  // namespace

SpanSorter& spanSorter() {
  static SpanSorter sorter;
  return sorter;
}

void SpanSorter::begin(const ClipBox& clip) {
  width_ = std::clamp(clip.right, 0, kMaxColumns);
  height_ = std::clamp(clip.bottom, 0, kMaxRows);
  left_ = std::clamp(clip.left, 0, width_);
  top_ = std::clamp(clip.top, 0, height_);
  stats_ = {};
  if (!allocated_) {
    rows_.reserve(kRecordStep);
    fills_.reserve(kRecordStep);
    edges_.reserve(kEdgeStep);
    buckets_.assign(kMaxRows + 1, -1);
    spanCapacity_ = kSpanStep;
    spans_.assign(size_t(spanCapacity_) + 32, 0);
    allocated_ = true;
  }
  std::fill(buckets_.begin(), buckets_.end(), -1);
  rows_.clear();
  fills_.clear();
  edges_.clear();
  nextChunk_ = 0;
}

void SpanSorter::release() {
  rows_ = {};
  fills_ = {};
  edges_ = {};
  buckets_ = {};
  spans_ = {};
  active_ = {};
  byRow_ = {};
  rowStart_ = {};
  rowFill_ = {};
  joined_ = {};
  translucent_ = {};
  freshOpaque_ = {};
  freshTranslucent_ = {};
  merged_ = {};
  nodes_ = {};
  spareNodes_ = {};
  pending_ = {};
  spanCapacity_ = 0;
  allocated_ = false;
}

int32_t SpanSorter::newRecord(bool afterOpaque, const PolygonGradients& g, const FillInputs& fill,
                              const Filler& filler) {
  if (rows_.size() == rows_.capacity()) {
    rows_.reserve(rows_.size() + kRecordStep);
    fills_.reserve(rows_.capacity());
  }
  RowRecord& r = rows_.emplace_back();
  r.afterOpaque = afterOpaque;
  r.depthA = g.depth.a;
  r.depthB = g.depth.b;
  r.depthC = g.depth.c;
  fills_.push_back({g, fill, &filler, 0});
  const int32_t id = int32_t(rows_.size() - 1);
  takeChunk(id);
  return id;
}

// Raises the span store's capacity; false when it is at its bound.
bool SpanSorter::growSpans() {
  if (spanCapacity_ >= kMaxSpanWords) return false;
  const int64_t wanted =
      std::max<int64_t>({int64_t(spanCapacity_) + kSpanStep, int64_t(spanCapacity_) * 3 / 2,
                         int64_t(rows_.capacity()) * kChunkWords});
  spanCapacity_ = int32_t(std::min<int64_t>(wanted, kMaxSpanWords));
  spans_.resize(size_t(spanCapacity_) + 32, 0);
  return true;
}

// Every record gets a chunk of its own; one that finds the store at its
// bound gets none (-1) and keeps no spans.
void SpanSorter::takeChunk(int32_t record) {
  RowRecord& r = rows_[size_t(record)];
  r.spanCount = 0;
  if (nextChunk_ + kChunkWords > spanCapacity_ && !growSpans()) {
    r.writeIndex = fills_[size_t(record)].firstChunk = -1;
    return;
  }
  r.writeIndex = fills_[size_t(record)].firstChunk = nextChunk_;
  nextChunk_ += kChunkWords;
}

void SpanSorter::addEdge(int32_t record, int64_t xa, int64_t ya, int64_t xb, int64_t yb, bool opens,
                         int32_t key) {
  const int32_t top = ceilFixed16(ya), bottom = ceilFixed16(yb);
  const int32_t first = std::max(top, top_);
  if (first >= height_ || bottom <= first) return;
  if (key != 0) {
    // A neighbour already made this edge: take its free side.
    for (int32_t e = buckets_[size_t(first)]; e >= 0; e = edges_[size_t(e)].next) {
      Edge& found = edges_[size_t(e)];
      if (found.key != key || found.xa != xa || found.ya != ya || found.xb != xb || found.yb != yb)
        continue;
      int32_t& side = opens ? found.opens : found.closes;
      if (side < 0) {
        side = record;
        return;
      }
      break;
    }
  }
  if (edges_.size() == edges_.capacity()) edges_.reserve(edges_.size() + kEdgeStep);
  Edge e;
  e.firstRow = first;
  e.lastRow = bottom - 1;
  e.xa = xa, e.ya = ya, e.xb = xb, e.yb = yb;
  e.key = key;
  (opens ? e.opens : e.closes) = record;
  e.next = buckets_[size_t(first)];
  buckets_[size_t(first)] = int32_t(edges_.size());
  edges_.push_back(e);
}

bool SpanSorter::addPolygon(const ScreenVertex* v, int32_t n, SetupRoutine setup,
                            float maximumShade, const FillInputs& fill, uint32_t fillState,
                            bool afterOpaque) {
  ++stats_.polygonsSubmitted;
  bool usable = allocated_ && n >= 3 && n <= 100;
  for (int32_t i = 0; usable && i < n; ++i) usable = usableVertex(v[i]);
  PolygonGradients g;
  g.maximumShade = maximumShade;
  if (!usable || !setup(v, n, g)) {
    ++stats_.polygonsRejected;
    return false;
  }
  const int32_t id = newRecord(afterOpaque, g, fill, fillerFor(fillState));
  rows_[size_t(id)].behindAll = behindAll_;
  for (int32_t i = 0, p = n - 1; i < n; p = i++) {
    const int64_t xp = toFixed16(v[p].x), yp = toFixed16(v[p].y);
    const int64_t xc = toFixed16(v[i].x), yc = toFixed16(v[i].y);
    if (ceilFixed16(yp) == ceilFixed16(yc)) continue;
    if (yp < yc)
      addEdge(id, xp, yp, xc, yc, false, v[p].edgeKey);  // downward: the right side
    else
      addEdge(id, xc, yc, xp, yp, true, v[p].edgeKey);  // upward: the left side
  }
  return true;
}

void SpanSorter::addRect(int32_t left, int32_t top, int32_t right, int32_t bottom, float depth,
                         uint8_t colour) {
  ++stats_.polygonsSubmitted;
  left = std::max(left, left_);
  top = std::max(top, top_);
  right = std::min(right, width_ - 1);
  bottom = std::min(bottom, height_ - 1);
  if (!allocated_ || left > right || top > bottom) {
    ++stats_.polygonsRejected;
    return;
  }
  PolygonGradients g;
  g.depth = {0.0, 0.0, double(depth)};
  FillInputs fill;
  fill.fillColour = colour;
  const int32_t id = newRecord(false, g, fill, fillerFor(0));
  const int64_t y0 = int64_t(top) << 16, y1 = int64_t(bottom + 1) << 16;
  const int64_t x1 = int64_t(right + 1) << 16, x0 = int64_t(left) << 16;
  addEdge(id, x1, y0, x1, y1, false, 0);
  addEdge(id, x0, y0, x0, y1, true, 0);
}

void SpanSorter::prefetchChunk(int32_t at) const {
  if (at < 0) return;
  const uint32_t* chunk = spans_.data() + at;
  __builtin_prefetch(chunk);
  __builtin_prefetch(chunk + kChunkWords - 1);
}

void SpanSorter::drawRecord(int32_t record, uint8_t* pixels, int32_t stride) {
  const int32_t count = rows_[size_t(record)].spanCount;
  if (count == 0) return;
  const FillRecord& f = fills_[size_t(record)];
  // The store is written row by row and read record by record, so its
  // chunks are far apart: the next record's first chunk, and each chunk's
  // successor, are fetched while this one is drawn.
  if (size_t(record) + 1 < fills_.size()) prefetchChunk(fills_[size_t(record) + 1].firstChunk);
  FillContext context;
  f.filler->prepare(context, f.g, f.fill);
  // Each chunk holds 15 span words in a row, then the next chunk's index.
  int32_t at = f.firstChunk, left = count;
  for (;;) {
    const int32_t n = std::min(left, kChunkWords - 1);
    if (left > n) prefetchChunk(int32_t(spans_[size_t(at + kChunkWords - 1)]));
    f.filler->spans(context, &spans_[size_t(at)], n, pixels, stride, width_);
    left -= n;
    if (left == 0) break;
    at = int32_t(spans_[size_t(at + kChunkWords - 1)]);
  }
  ++stats_.polygonsDrawn;
}

void SpanSorter::end(uint8_t* pixels, int32_t stride) {
  if (!allocated_) return;
  active_.clear();
  endedEdges_ = 0;
  listedOpaque_ = 0;
  translucent_.clear();
  const int32_t count = int32_t(rows_.size());
  piecesPerRow_ = highQuality_ ? kPiecesPerRow : kPlainPiecesPerRow;
  sweepStopped_ = false;
  // The second generator's nearer is the smaller depth: the planes turned over
  // compare as the first generator's do.
  if (!highQuality_)
    for (RowRecord& r : rows_) r.depthA = -r.depthA, r.depthB = -r.depthB, r.depthC = -r.depthC;
  sink_ = count;
  rows_.emplace_back();
  sortEdgesByRow();
  for (int32_t y = top_; y < height_ && !sweepStopped_; ++y) {
    stepGeneralEdges(y);
    joinEdges(y);
    orderRecords(y);
    if (listedOpaque_ > 0 || !translucent_.empty()) resolveRow(y);
  }
  rows_.pop_back();
  if (sweepStopped_) growSpans();  // for the next frame
  stats_.spanWordsUsed = nextChunk_;
  for (int32_t id = 0; id < count; ++id)
    if (!rows_[size_t(id)].afterOpaque) drawRecord(id, pixels, stride);
  for (int32_t id = 0; id < count; ++id)
    if (rows_[size_t(id)].afterOpaque) drawRecord(id, pixels, stride);
  rows_.clear();
  fills_.clear();
  edges_.clear();
}

}  // namespace soft
