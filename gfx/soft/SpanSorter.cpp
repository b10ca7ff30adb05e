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
    records_.reserve(kRecordStep);
    edges_.reserve(kEdgeStep);
    buckets_.assign(kMaxRows + 1, -1);
    spanCapacity_ = kSpanStep;
    spans_.assign(size_t(spanCapacity_) + 32, 0);
    allocated_ = true;
  }
  std::fill(buckets_.begin(), buckets_.end(), -1);
  records_.clear();
  edges_.clear();
  nextChunk_ = 0;
  spansFull_ = false;
}

void SpanSorter::release() {
  records_ = {};
  edges_ = {};
  buckets_ = {};
  spans_ = {};
  active_ = {};
  nodes_ = {};
  pending_ = {};
  spanCapacity_ = 0;
  allocated_ = false;
}

int32_t SpanSorter::newRecord(bool afterOpaque) {
  if (records_.size() == records_.capacity()) records_.reserve(records_.size() + kRecordStep);
  records_.emplace_back();
  Record& r = records_.back();
  r.afterOpaque = afterOpaque;
  return int32_t(records_.size() - 1);
}

bool SpanSorter::takeChunk(Record& r) {
  // Every record gets a chunk of its own; the store grows to 16 words a
  // record when the records outgrow it.
  if (nextChunk_ + kChunkWords > spanCapacity_) {
    spanCapacity_ = std::max(spanCapacity_ + kSpanStep, int32_t(records_.capacity()) * kChunkWords);
    spans_.resize(size_t(spanCapacity_) + 32, 0);
  }
  r.firstChunk = r.writeIndex = nextChunk_;
  r.spanCount = 0;
  nextChunk_ += kChunkWords;
  return true;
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
  const int32_t id = newRecord(afterOpaque);
  Record& r = records_[size_t(id)];
  r.g = g;
  r.fill = fill;
  r.filler = &fillerFor(fillState);
  r.behindAll = behindAll_;
  takeChunk(r);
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
  const int32_t id = newRecord(false);
  Record& r = records_[size_t(id)];
  r.g.depth = {0.0, 0.0, double(depth)};
  r.fill.fillColour = colour;
  r.filler = &fillerFor(0);
  takeChunk(r);
  const int64_t y0 = int64_t(top) << 16, y1 = int64_t(bottom + 1) << 16;
  const int64_t x1 = int64_t(right + 1) << 16, x0 = int64_t(left) << 16;
  addEdge(id, x1, y0, x1, y1, false, 0);
  addEdge(id, x0, y0, x0, y1, true, 0);
}

double SpanSorter::depthAt(int32_t record, int32_t x) const {
  const Record& r = records_[size_t(record)];
  return double(x) * r.g.depth.a + r.rowDepth;
}

// The first column in (x0, x1] at which depth(a) - depth(b) turns negative
// (wantNegative) or stops being negative; depth(a) - depth(b) is linear.
int32_t SpanSorter::crossing(int32_t a, int32_t b, int32_t x0, int32_t x1,
                             bool wantNegative) const {
  auto reached = [&](int32_t x) {
    const double d = depthAt(a, x) - depthAt(b, x);
    return wantNegative ? d < 0.0 : d >= 0.0;
  };
  const Record& ra = records_[size_t(a)];
  const Record& rb = records_[size_t(b)];
  const double slope = ra.g.depth.a - rb.g.depth.a;
  double root = slope != 0.0 ? (rb.rowDepth - ra.rowDepth) / slope : double(x1);
  if (!std::isfinite(root)) root = double(x1);
  int32_t x = int32_t(std::clamp(std::floor(root) + 1.0, double(x0 + 1), double(x1)));
  while (x > x0 + 1 && reached(x - 1)) --x;
  while (x < x1 && !reached(x)) ++x;
  return x;
}

int32_t SpanSorter::newNode(int32_t left, int32_t right, int32_t record) {
  nodes_.push_back({left, right, record, -1});
  return int32_t(nodes_.size() - 1);
}

// Puts a node into the list after `after`, in order of left.
void SpanSorter::insertAfter(int32_t after, int32_t node) {
  int32_t at = after;
  for (;;) {
    const int32_t next = nodes_[size_t(at)].next;
    if (next < 0 || nodes_[size_t(next)].left > nodes_[size_t(node)].left) break;
    at = next;
  }
  nodes_[size_t(node)].next = nodes_[size_t(at)].next;
  nodes_[size_t(at)].next = node;
}

void SpanSorter::emit(int32_t record, int32_t x0, int32_t x1, int32_t y) {
  if (x0 >= x1 || spansFull_) return;
  Record& r = records_[size_t(record)];
  if (r.writeIndex % kChunkWords == kChunkWords - 1) {
    if (nextChunk_ + kChunkWords > spanCapacity_) {
      spansFull_ = true;
      return;
    }
    spans_[size_t(r.writeIndex)] = uint32_t(nextChunk_);
    r.writeIndex = nextChunk_;
    nextChunk_ += kChunkWords;
  }
  spans_[size_t(r.writeIndex++)] = uint32_t(y) << 22 | uint32_t(x0) << 11 | uint32_t(x1 - x0);
  ++r.spanCount;
}

// Clips the pending translucent spans against the opaque span s.
void SpanSorter::translucentPass(int32_t s, int32_t y) {
  const Node S = nodes_[size_t(s)];
  const bool sBehind = records_[size_t(S.record)].behindAll;
  for (size_t i = 0; i < pending_.size() && pending_[i].left < S.right;) {
    Node& t = pending_[i];
    if (t.right <= S.left) {
      emit(t.record, t.left, t.right, y);
      pending_.erase(pending_.begin() + std::ptrdiff_t(i));
      continue;
    }
    const int32_t x0 = std::max(S.left, t.left), x1 = std::min(S.right, t.right) - 1;
    const double d0 = depthAt(S.record, x0) - depthAt(t.record, x0);
    const double d1 = depthAt(S.record, x1) - depthAt(t.record, x1);
    if (sBehind || (d0 <= 0.0 && d1 <= 0.0)) {
      ++i;
    } else if (d0 >= 0.0 && d1 >= 0.0) {
      emit(t.record, t.left, S.left, y);
      if (t.right <= S.right) {
        pending_.erase(pending_.begin() + std::ptrdiff_t(i));
        continue;
      }
      t.left = S.right;
      ++i;
    } else if (d0 > 0.0) {
      const int32_t xc = crossing(S.record, t.record, x0, x1, true);
      emit(t.record, t.left, S.left, y);
      t.left = xc;
      ++i;
    } else {
      const int32_t xc = crossing(S.record, t.record, x0, x1, false);
      const Node rest{S.right, t.right, t.record, -1};
      t.right = xc;
      ++i;
      if (rest.right > rest.left && piecesLeft_ > 0) {
        --piecesLeft_;
        pending_.push_back(rest);
      }
    }
  }
  std::stable_sort(pending_.begin(), pending_.end(),
                   [](const Node& a, const Node& b) { return a.left < b.left; });
}

void SpanSorter::resolveRow(int32_t y) {
  nodes_.clear();
  pending_.clear();
  piecesLeft_ = kPiecesPerRow;
  for (int32_t id : translucent_) {
    const Record& r = records_[size_t(id)];
    pending_.push_back({r.left, r.right, id, -1});
  }
  if (opaque_.empty()) {
    for (const Node& t : pending_) emit(t.record, t.left, t.right, y);
    return;
  }
  for (int32_t id : opaque_) {
    const Record& r = records_[size_t(id)];
    const int32_t node = newNode(r.left, r.right, id);
    if (node > 0) nodes_[size_t(node - 1)].next = node;
  }
  int32_t s = 0;
  translucentPass(s, y);
  for (;;) {
    Node& S = nodes_[size_t(s)];
    const int32_t n = S.next;
    if (n < 0) {
      emit(S.record, S.left, S.right, y);
      for (const Node& t : pending_) emit(t.record, t.left, t.right, y);
      return;
    }
    Node& N = nodes_[size_t(n)];
    if (N.left >= S.right) {
      emit(S.record, S.left, S.right, y);
      s = n;
      translucentPass(s, y);
      continue;
    }
    const int32_t x0 = N.left, x1 = std::min(S.right, N.right) - 1;
    const double d0 = depthAt(S.record, x0) - depthAt(N.record, x0);
    const double d1 = depthAt(S.record, x1) - depthAt(N.record, x1);
    enum { kS, kN, kCrossSFirst, kCrossNFirst } winner;
    if (records_[size_t(S.record)].behindAll)
      winner = kN;
    else if (records_[size_t(N.record)].behindAll)
      winner = kS;
    else if (d0 >= 0.0 && d1 >= 0.0)
      winner = kS;
    else if (d0 <= 0.0 && d1 <= 0.0)
      winner = kN;
    else
      winner = d0 > 0.0 ? kCrossSFirst : kCrossNFirst;
    if (winner == kCrossSFirst && S.right > N.right && piecesLeft_ == 0) winner = kS;
    if (winner == kCrossNFirst && N.right > S.right && piecesLeft_ == 0) winner = kN;

    switch (winner) {
      case kS:
        S.next = N.next;
        if (S.right < N.right) {
          N.left = S.right;
          insertAfter(s, n);
        }
        break;
      case kN:
        emit(S.record, S.left, N.left, y);
        if (S.right > N.right) {
          S.left = N.right;
          insertAfter(n, s);
        }
        s = n;
        translucentPass(s, y);
        break;
      case kCrossSFirst: {
        const int32_t xc = crossing(S.record, N.record, x0, x1, true);
        S.next = N.next;
        if (S.right > N.right) {
          --piecesLeft_;
          const int32_t rest = S.right, right = N.right, record = S.record;
          const int32_t piece = newNode(right, rest, record);  // may move the nodes
          nodes_[size_t(s)].right = xc;
          nodes_[size_t(n)].left = xc;
          insertAfter(s, n);
          insertAfter(n, piece);
        } else {
          S.right = xc;
          N.left = xc;
          insertAfter(s, n);
        }
        break;
      }
      case kCrossNFirst: {
        const int32_t xc = crossing(S.record, N.record, x0, x1, false);
        emit(S.record, S.left, N.left, y);
        int32_t piece = -1;
        if (N.right > S.right) {
          --piecesLeft_;
          piece =
              newNode(nodes_[size_t(s)].right, nodes_[size_t(n)].right, nodes_[size_t(n)].record);
        }
        nodes_[size_t(s)].left = xc;
        nodes_[size_t(n)].right = xc;
        insertAfter(n, s);
        if (piece >= 0) insertAfter(n, piece);
        s = n;
        translucentPass(s, y);
        break;
      }
    }
  }
}

void SpanSorter::drawRecord(Record& r, uint8_t* pixels, int32_t stride) {
  if (r.spanCount == 0) return;
  FillContext context;
  r.filler->prepare(context, r.g, r.fill);
  int32_t at = r.firstChunk;
  for (int32_t i = 0; i < r.spanCount; ++i) {
    if (at % kChunkWords == kChunkWords - 1) at = int32_t(spans_[size_t(at)]);
    const uint32_t word = spans_[size_t(at++)];
    const int32_t y = int32_t(word >> 22), x = int32_t((word >> 11) & 2047),
                  n = int32_t(word & 2047);
    r.filler->span(context, y, x, n, pixels + std::ptrdiff_t(y) * stride);
  }
  ++stats_.polygonsDrawn;
}

void SpanSorter::end(uint8_t* pixels, int32_t stride) {
  if (!allocated_) return;
  active_.clear();
  for (int32_t y = top_; y < height_; ++y) {
    // Edges that ended leave; the others step to this row; new ones join.
    size_t kept = 0;
    for (int32_t e : active_) {
      Edge& edge = edges_[size_t(e)];
      if (edge.lastRow < y) continue;
      edge.x.advance();
      active_[kept++] = e;
    }
    active_.resize(kept);
    for (int32_t e = buckets_[size_t(y)]; e >= 0; e = edges_[size_t(e)].next) {
      Edge& edge = edges_[size_t(e)];
      edge.x.set(edge.xa, edge.ya, edge.xb, edge.yb, y);
      active_.push_back(e);
    }
    buckets_[size_t(y)] = -1;
    if (active_.empty()) continue;

    for (int32_t e : active_) {
      const Edge& edge = edges_[size_t(e)];
      const int32_t column = std::clamp(edge.x.column(), left_, width_);
      if (edge.opens >= 0) records_[size_t(edge.opens)].left = column;
      if (edge.closes >= 0) records_[size_t(edge.closes)].right = column;
    }
    opaque_.clear();
    translucent_.clear();
    for (int32_t e : active_) {
      const Edge& edge = edges_[size_t(e)];
      for (int32_t id : {edge.opens, edge.closes}) {
        if (id < 0) continue;
        Record& r = records_[size_t(id)];
        if (r.rowStamp == y) continue;
        r.rowStamp = y;
        if (r.right <= r.left) continue;
        r.rowDepth = r.g.depth.b * y + r.g.depth.c;
        (r.afterOpaque ? translucent_ : opaque_).push_back(id);
      }
    }
    auto byLeft = [this](int32_t a, int32_t b) {
      const Record &ra = records_[size_t(a)], &rb = records_[size_t(b)];
      return ra.left != rb.left ? ra.left < rb.left : a < b;
    };
    std::sort(opaque_.begin(), opaque_.end(), byLeft);
    std::sort(translucent_.begin(), translucent_.end(), byLeft);
    resolveRow(y);
  }
  stats_.spanWordsUsed = nextChunk_;
  for (Record& r : records_)
    if (!r.afterOpaque) drawRecord(r, pixels, stride);
  for (Record& r : records_)
    if (r.afterOpaque) drawRecord(r, pixels, stride);
  if (spansFull_) {
    spanCapacity_ += kSpanStep;
    spans_.resize(size_t(spanCapacity_) + 32, 0);
  }
  records_.clear();
  edges_.clear();
}

}  // namespace soft
