// The span sorter's resolution of one row: the row's opaque spans, in order
// of left, compared pair by pair, the visible parts appended to each
// polygon's chain, the translucent spans clipped against the opaque ones.

#include <algorithm>
#include <array>
#include <cmath>

#include "gfx/soft/DoublePair.h"
#include "gfx/soft/InsertionSort.h"
#include "gfx/soft/SpanSorter.h"

namespace soft {

namespace {

constexpr int32_t kChunkWords = 16;

// Where a difference of depths is not negative (bit 0, bit 1 for the
// second lane) and where it is not positive (bits 2, 3); NaN sets neither.
inline int32_t signsOf(DoublePair d) {
#if defined(__SSE2__)
  const __m128d zero = _mm_setzero_pd();
  return _mm_movemask_pd(_mm_cmpge_pd(d.p, zero)) | _mm_movemask_pd(_mm_cmple_pd(d.p, zero)) << 2;
#else
  return int32_t(d.l >= 0.0) | int32_t(d.h >= 0.0) << 1 | int32_t(d.l <= 0.0) << 2 |
         int32_t(d.h <= 0.0) << 3;
#endif
}

constexpr int32_t kBothNotNegative = 3, kBothNotPositive = 12;

// What a step of the resolution does with the list's first span S and the
// next, N, where they overlap.
enum Outcome : int32_t { kSWins, kNWins, kCrossSFirst, kCrossNFirst };

// The outcome of each set of signsOf() bits: S where it is nowhere behind
// (equal depths go to S), else N where it is nowhere behind, else the one
// in front at the start wins up to their crossing.
constexpr std::array<uint8_t, 16> kOutcomeOfSigns = [] {
  std::array<uint8_t, 16> outcome{};
  for (int32_t signs = 0; signs < 16; ++signs)
    outcome[size_t(signs)] = (signs & kBothNotNegative) == kBothNotNegative   ? kSWins
                             : (signs & kBothNotPositive) == kBothNotPositive ? kNWins
                             : (signs & 5) == 1                               ? kCrossSFirst
                                                                              : kCrossNFirst;
  return outcome;
}();

}  // namespace

// Links a new chunk to a record whose chunk is full, growing the store for
// it; false when the record has no chunk or the store is at its bound.
bool SpanSorter::linkChunk(RowRecord& r) {
  if (r.writeIndex < 0) return false;
  if (nextChunk_ + kChunkWords > spanCapacity_) {
    // The second generator ends the frame's sweep here instead of growing.
    if (!highQuality_) {
      sweepStopped_ = true;
      return false;
    }
    if (!growSpans()) return false;
  }
  spans_[size_t(r.writeIndex)] = uint32_t(nextChunk_);
  r.writeIndex = nextChunk_;
  nextChunk_ += kChunkWords;
  return true;
}

// Appends the span [x0, x1) of row y to the record's chain. The chunk's
// last word holds the link (a record without a chunk, -1, ends in 15 too).
// An empty span is written too, but not kept (no branch on it), except where
// the chunk is full.
inline void SpanSorter::emit(int32_t record, int32_t x0, int32_t x1, int32_t y) {
  RowRecord& r = rows_[size_t(record)];
  if ((r.writeIndex & (kChunkWords - 1)) == kChunkWords - 1 && (x0 >= x1 || !linkChunk(r))) return;
  const int32_t kept = x0 < x1;
  spans_[size_t(r.writeIndex)] = spanWord(y, x0, x1 - x0);
  r.writeIndex += kept;
  r.spanCount += kept;
}

// The first column in (x0, x1] at which depth(a) - depth(b) turns negative
// (wantNegative) or stops being negative; depth(a) - depth(b) is linear.
int32_t SpanSorter::crossing(const Node& a, const Node& b, int32_t x0, int32_t x1,
                             bool wantNegative) {
  auto reached = [&](int32_t x) {
    const double d = depthAt(a, x) - depthAt(b, x);
    return wantNegative ? d < 0.0 : d >= 0.0;
  };
  const double slope = a.a - b.a;
  double root = slope != 0.0 ? (b.c - a.c) / slope : double(x1);
  if (!std::isfinite(root)) root = double(x1);
  int32_t x = int32_t(std::clamp(std::floor(root) + 1.0, double(x0 + 1), double(x1)));
  while (x > x0 + 1 && reached(x - 1)) --x;
  while (x < x1 && !reached(x)) ++x;
  return x;
}

// A piece of the span `of`; the caller reserved room for it.
int32_t SpanSorter::newNode(int32_t left, int32_t right, const Node& of) {
  nodes_[size_t(nodeCount_)] = {of.record, left, right, -1, of.a, of.c, of.behindAll};
  return nodeCount_++;
}

// Puts a node into the list after `after`, in order of left (the list
// ends in a node whose left is past every column, so the walk needs no
// test for its end).
inline void SpanSorter::insertAfter(int32_t after, int32_t node) {
  Node* const nodes = nodes_.data();
  const int32_t left = nodes[node].left;
  int32_t at = after;
  int32_t next = nodes[at].next;
  while (nodes[next].left <= left) {
    at = next;
    next = nodes[at].next;
  }
  nodes[node].next = next;
  nodes[at].next = node;
}

// Clips the pending translucent spans against the opaque span s.
void SpanSorter::translucentPass(int32_t s, int32_t y) {
  const Node S = nodes_[size_t(s)];
  const bool sBehind = S.behindAll;
  for (size_t i = 0; i < pending_.size() && pending_[i].left < S.right;) {
    Node& t = pending_[i];
    if (t.right <= S.left) {
      emit(t.record, t.left, t.right, y);
      pending_.erase(pending_.begin() + std::ptrdiff_t(i));
      continue;
    }
    const int32_t x0 = std::max(S.left, t.left), x1 = std::min(S.right, t.right) - 1;
    const double d0 = depthAt(S, x0) - depthAt(t, x0);
    const double d1 = depthAt(S, x1) - depthAt(t, x1);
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
      const int32_t xc = crossing(S, t, x0, x1, true);
      emit(t.record, t.left, S.left, y);
      t.left = xc;
      ++i;
    } else {
      const int32_t xc = crossing(S, t, x0, x1, false);
      const Node rest{t.record, S.right, t.right, -1, t.a, t.c, t.behindAll};
      t.right = xc;
      ++i;
      if (rest.right > rest.left && piecesLeft_ > 0) {
        --piecesLeft_;
        pending_.push_back(rest);
      }
    }
  }
  insertionSort(pending_, [](const Node& a, const Node& b) { return a.left < b.left; });
}

void SpanSorter::resolveRow(int32_t y) {
  pending_.clear();
  piecesLeft_ = piecesPerRow_;
  for (const OrderKey key : translucent_) {
    const int32_t id = recordOf(key);
    const RowRecord& r = rows_[size_t(id)];
    if (r.right > r.left) setNode(pending_.emplace_back(), id, y);
  }
  // The listed nodes with a span, linked in order, ending in a node past
  // every column; the pieces go behind it, in the room keepOpaque() left
  // (and one more), so that no node moves while it is in use. A node
  // without a span is linked over by the next (no branch).
  const int32_t end = listedOpaque_;
  const size_t room = size_t(end + 1 + piecesPerRow_);
  if (nodes_.size() < room) nodes_.resize(room);
  Node* const nodes = nodes_.data();
  int32_t head = end;
  int32_t* link = &head;
  for (int32_t i = 0; i < end; ++i) {
    *link = i;
    link = nodes[i].right > nodes[i].left ? &nodes[i].next : link;
  }
  *link = end;
  nodes[end].left = INT32_MAX;
  nodes[end].next = end;
  nodeCount_ = end + 1;
  if (head == end) {
    for (const Node& t : pending_) emit(t.record, t.left, t.right, y);
    return;
  }
  int32_t s = head;
  if (!pending_.empty()) translucentPass(s, y);
  for (;;) {
    Node& S = nodes[s];
    const int32_t n = S.next;
    if (n == end) {
      emit(S.record, S.left, S.right, y);
      for (const Node& t : pending_) emit(t.record, t.left, t.right, y);
      return;
    }
    Node& N = nodes[n];
    // The depths are compared even where N starts past S's end: that step
    // is then the one where N wins, with all of S drawn, and one branch
    // less to mispredict.
    const int32_t x0 = N.left, x1 = std::min(S.right, N.right) - 1;
    // Both ends at once; each lane is rounded as depthAt() rounds.
    const DoublePair x(x0, x1);
    const DoublePair d =
        (x * DoublePair(S.a) + DoublePair(S.c)) - (x * DoublePair(N.a) + DoublePair(N.c));
    int32_t winner = kOutcomeOfSigns[size_t(signsOf(d))];
    if (S.behindAll | N.behindAll) [[unlikely]]
      winner = S.behindAll ? kNWins : kSWins;
    winner = N.left >= S.right ? int32_t(kNWins) : winner;
    if (winner >= kCrossSFirst) [[unlikely]] {
      // Without a piece left, a crossing that would need one goes to the
      // span in front at its start.
      if (winner == kCrossSFirst && S.right > N.right && piecesLeft_ == 0) winner = kSWins;
      if (winner == kCrossNFirst && N.right > S.right && piecesLeft_ == 0) winner = kNWins;
      if (winner == kCrossSFirst) {
        const int32_t xc = crossing(S, N, x0, x1, true);
        S.next = N.next;
        if (S.right > N.right) {
          --piecesLeft_;
          const int32_t piece = newNode(N.right, S.right, S);
          S.right = xc;
          N.left = xc;
          insertAfter(s, n);
          insertAfter(n, piece);
        } else {
          S.right = xc;
          N.left = xc;
          insertAfter(s, n);
        }
        continue;
      }
      if (winner == kCrossNFirst) {
        const int32_t xc = crossing(S, N, x0, x1, false);
        emit(S.record, S.left, N.left, y);
        int32_t piece = -1;
        if (N.right > S.right) {
          --piecesLeft_;
          piece = newNode(S.right, N.right, N);
        }
        S.left = xc;
        N.right = xc;
        insertAfter(n, s);
        if (piece >= 0) insertAfter(n, piece);
        s = n;
        if (!pending_.empty()) translucentPass(s, y);
        continue;
      }
    }
    if (winner == kSWins) {
      S.next = N.next;
      if (S.right < N.right) {
        N.left = S.right;
        insertAfter(s, n);
      }
      continue;
    }
    emit(S.record, S.left, std::min(S.right, N.left), y);
    if (S.right > N.right) {
      S.left = N.right;
      insertAfter(n, s);
    }
    s = n;
    if (!pending_.empty()) translucentPass(s, y);
  }
}

}  // namespace soft
