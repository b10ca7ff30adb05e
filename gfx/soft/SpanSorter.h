#pragma once
// Span sorter of the software rasteriser: in the sorted depth modes polygons,
// points and rectangles are only recorded while a frame is submitted; end()
// sweeps the rows, stepping each polygon's edges, resolves visibility span by span
// by comparing the polygons' depth planes (no depth buffer), and then draws
// each polygon's visible spans with its filler: opaque polygons first, then
// the translucent and colour-keyed ones, each group in submission order.
//
// All storage is indexed, so growing a pool never invalidates a reference.
// The span store grows within the frame whenever a span needs a chunk it
// does not have, so no frame loses a span; a scanline whose piece pool runs
// out resolves the remaining crossings without splitting.
//
// The row sweep touches only compact per-row state: each record's row part
// (left, right, depth plane, span chain, the edges on its two sides) is apart
// from its fill data, the edges are laid out by the row they start on, and
// the row's polygons stay ordered by left from one row to the next instead of
// being sorted again.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/soft/CacheLineAllocator.h"
#include "gfx/soft/ClipBox.h"
#include "gfx/soft/PolySetup.h"
#include "gfx/soft/PolySetupEdge.h"
#include "gfx/soft/SpanFill.h"

namespace soft {

class SpanSorter {
 public:
  struct Stats {
    int32_t polygonsSubmitted = 0;
    int32_t polygonsDrawn = 0;
    int32_t polygonsRejected = 0;
    int32_t spanWordsUsed = 0;
  };

  // Rows are held in 10 bits and columns in 11 bits of a span word.
  static constexpr int32_t kMaxRows = 1024;
  static constexpr int32_t kMaxColumns = 2047;
  static constexpr int32_t kPiecesPerRow = 128;
  // The second generator's pieces per row.
  static constexpr int32_t kPlainPiecesPerRow = 255;

  // Starts a frame drawn inside the clip box (limited to the span word's
  // rows and columns).
  void begin(const ClipBox& clip);
  void begin(int32_t width, int32_t height) { begin(ClipBox::whole(width, height)); }
  // Polygons submitted from now on are behind all others (depth modes 3, 4).
  void setBehindAll(bool on) { behindAll_ = on; }
  // Off, the next end() runs the second generator: the smaller depth value is
  // nearer, a row has 255 pieces, and a span that would need a chunk past the
  // store's capacity ends the sweep for the whole frame (the spans made so far
  // are drawn, and the next frame has a larger store).
  void setHighQuality(bool on) { highQuality_ = on; }

  // Records a polygon with the set-up for its state; false when it is
  // rejected (refused vertices, back-facing or degenerate). `afterOpaque`:
  // translucent or transparent, drawn after the opaque polygons.
  bool addPolygon(const ScreenVertex* v, int32_t n, SetupRoutine setup, float maximumShade,
                  const FillInputs& fill, uint32_t fillState, bool afterOpaque);
  // Records a solid rectangle (corners inclusive) at one depth, clipped to
  // the clip box; a point is a one-pixel rectangle.
  void addRect(int32_t left, int32_t top, int32_t right, int32_t bottom, float depth,
               uint8_t colour);
  void countSubmitted() { ++stats_.polygonsSubmitted; }
  // A polygon refused before it reached the sorter (a vertex outside the
  // surface, fewer than three vertices).
  void countRejected() {
    ++stats_.polygonsSubmitted;
    ++stats_.polygonsRejected;
  }

  // Resolves and draws the frame into 8-bit pixels with `stride` bytes a row.
  void end(uint8_t* pixels, int32_t stride);
  // Frees all storage; the next begin() allocates it again.
  void release();

  const Stats& stats() const { return stats_; }
  int32_t spanCapacity() const { return spanCapacity_; }

 private:
  // A record as the row sweep and the span output see it. A polygon steps
  // its own two sides (a shared edge is stepped by both polygons, with the
  // same result); one that ever has two edges on one side at once (a concave
  // or odd polygon) is handed to the list of general edges, where the edge
  // that joined last sets the side, as it always has.
  // What every row reads and writes lies in the first cache line, the depth
  // plane in the second, so that a row's records stay in the first level of
  // cache while the row is swept and resolved.
  struct alignas(64) RowRecord {
    EdgePair sides;                 // the opening (left) and closing (right) edge
    int16_t lastRow[2] = {-1, -1};  // each side's edge's last row; -1 when it has none
    int16_t left = 0, right = 0;    // on the current row (columns fit 16 bits)
    int32_t writeIndex = 0, spanCount = 0;
    // Up to this row both sides step on without an edge ending (-1: a
    // general polygon, or a side without an edge), tested once a row.
    int16_t steadyUntil = -1;
    int8_t activeEdges = 0;  // its edges active on the current row (a polygon has 100 at most)
    bool behindAll = false;
    bool listed = false;   // in the ordered list of its kind
    bool general = false;  // its sides are set by the general edges
    bool afterOpaque = false;
    double depthA = 0.0, depthB = 0.0, depthC = 0.0;
    int32_t joinedRow[2] = {-1, -1};  // the row each side's edge joined
  };
  static_assert(offsetof(RowRecord, depthA) == 64 && sizeof(RowRecord) == 128);
  static_assert(offsetof(RowRecord, right) == offsetof(RowRecord, left) + 2 &&
                std::endian::native == std::endian::little);
  // What drawing needs of a record.
  struct FillRecord {
    PolygonGradients g;
    FillInputs fill;
    const Filler* filler = nullptr;
    int32_t firstChunk = 0;
  };
  struct Edge {
    int32_t next = -1;  // bucket list
    int32_t firstRow = 0, lastRow = 0;
    int32_t xa = 0, ya = 0, xb = 0, yb = 0;  // 16.16, top to bottom (vertices are bounded)
    int32_t key = 0;
    int32_t opens = -1, closes = -1;
  };
  // An edge of the general list: it sets its polygon's side each row.
  struct ActiveEdge {
    EdgeStepper x;
    int32_t lastRow;
    int32_t opens, closes;
  };
  // A span of one record on the current row, with the record's depth on
  // the row: a x + c.
  // The record and left lie side by side, so that the list's order is read
  // in one load (orderOf).
  struct Node {
    int32_t record, left, right, next;
    double a, c;
    bool behindAll;
  };
  // A record in a row's ordered list: left in the high word, the record's
  // index in the low word, so that one compare orders by left, then by
  // submission.
  using OrderKey = uint64_t;
  static OrderKey orderKey(int32_t left, int32_t record) {
    return uint64_t(uint32_t(left)) << 32 | uint32_t(record);
  }
  static int32_t recordOf(OrderKey key) { return int32_t(uint32_t(key)); }

  int32_t newRecord(bool afterOpaque, const PolygonGradients& g, const FillInputs& fill,
                    const Filler& filler);
  void takeChunk(int32_t record);
  bool growSpans();
  void addEdge(int32_t record, int64_t xa, int64_t ya, int64_t xb, int64_t yb, bool opens,
               int32_t key);
  void stepGeneralEdges(int32_t y);
  void sortEdgesByRow();
  void joinEdges(int32_t y);
  void join(int32_t record, int32_t side, const Edge& edge, int32_t y);
  void makeGeneral(int32_t record, int32_t y);
  void addGeneralEdge(const EdgeStepper& x, int32_t lastRow, int32_t record, int32_t side);
  void countEdge(int32_t record, int32_t change);
  static bool stepRecord(RowRecord& r, int32_t y, const EdgePair::Bounds& bounds);
  static bool stepUnsteady(RowRecord& r, int32_t y, const EdgePair::Bounds& bounds);
  static void setSteady(RowRecord& r);
  void orderRecords(int32_t y);
  void keepListed(std::vector<OrderKey>& list, int32_t y, const EdgePair::Bounds& bounds);
  void keepOpaque(int32_t y, const EdgePair::Bounds& bounds);
  // The order of a row's list: by left, then by submission, in one compare
  // (lefts and records are never negative).
  static uint64_t orderOf(const Node& n) {
    static_assert(offsetof(Node, left) == offsetof(Node, record) + 4 &&
                  std::endian::native == std::endian::little);
    uint64_t order;
    std::memcpy(&order, reinterpret_cast<const unsigned char*>(&n) + offsetof(Node, record),
                sizeof order);
    return order;
  }
  static bool before(const Node& a, const Node& b) { return orderOf(a) < orderOf(b); }
  void addFresh(std::vector<OrderKey>& list, std::vector<OrderKey>& fresh);
  void resolveRow(int32_t y);
  void translucentPass(int32_t s, int32_t y);
  void emit(int32_t record, int32_t x0, int32_t x1, int32_t y);
  bool linkChunk(RowRecord& r);
  static double depthAt(const Node& n, int32_t x) { return double(x) * n.a + n.c; }
  static int32_t crossing(const Node& a, const Node& b, int32_t x0, int32_t x1, bool wantNegative);
  void setNode(Node& n, int32_t record, int32_t y) const;
  int32_t newNode(int32_t left, int32_t right, const Node& of);
  void insertAfter(int32_t after, int32_t node);
  void drawRecord(int32_t record, uint8_t* pixels, int32_t stride);
  void prefetchChunk(int32_t at) const;

  bool allocated_ = false;
  bool behindAll_ = false;
  bool highQuality_ = true;
  bool sweepStopped_ = false;  // the second generator ran out of store this frame
  int32_t piecesPerRow_ = kPiecesPerRow;
  int32_t left_ = 0, top_ = 0, width_ = 0,
          height_ = 0;  // the clip box; width_, height_ its right, bottom
  Stats stats_;

  std::vector<RowRecord> rows_;
  std::vector<FillRecord> fills_;
  std::vector<Edge> edges_;
  std::vector<int32_t> buckets_;  // first edge of each row, -1 none

  // Chunks of 16 words (15 spans, then the next chunk's index), each on a
  // cache line of its own.
  std::vector<uint32_t, CacheLineAllocator<uint32_t>> spans_;
  int32_t spanCapacity_ = 0;
  int32_t nextChunk_ = 0;

  // Working storage of end(). The frame's edges by first row, each row's in
  // its bucket's order, so that the sweep reads them in one pass.
  std::vector<Edge> byRow_;
  std::vector<int32_t> rowStart_;   // first index in byRow_ of each row, and one past the last
  std::vector<int32_t> rowFill_;    // the counting sort's next index of each row
  std::vector<ActiveEdge> active_;  // the general edges
  size_t endedEdges_ = 0;           // in active_, marked but not yet removed
  int32_t sink_ = 0;                // a record past the last, for edge sides without a polygon
  std::vector<int32_t> joined_;     // records whose first active edge joined on this row
  // The records with an active edge, opaque and translucent apart, kept in
  // order of left from one row to the next.
  // The opaque ones are the first listedOpaque_ of nodes_.
  std::vector<OrderKey> translucent_;
  std::vector<OrderKey> freshTranslucent_, merged_;
  std::vector<Node> freshOpaque_;
  std::vector<Node> nodes_;       // the row's list, then the pieces, nodeCount_ in all
  std::vector<Node> spareNodes_;  // the next row's list is written here
  int32_t listedOpaque_ = 0;
  int32_t nodeCount_ = 0;
  int32_t piecesLeft_ = 0;
  std::vector<Node> pending_;
};

// The record's span on row y, with its depth plane on the row. Written in
// place, field by field: a node returned by value went through the stack
// and stalled on reading it back whole.
inline void SpanSorter::setNode(Node& n, int32_t record, int32_t y) const {
  const RowRecord& r = rows_[size_t(record)];
  n.left = r.left;
  n.right = r.right;
  n.record = record;
  n.next = -1;
  n.a = r.depthA;
  n.c = r.depthB * y + r.depthC;
  n.behindAll = r.behindAll;
}

// The one sorter of the software rasteriser.
SpanSorter& spanSorter();

}  // namespace soft
