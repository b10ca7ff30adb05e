#pragma once
// Span sorter of the software rasteriser: in the sorted depth modes polygons,
// points and rectangles are only recorded while a frame is submitted; end()
// sweeps the rows with an active edge list, resolves visibility span by span
// by comparing the polygons' depth planes (no depth buffer), and then draws
// each polygon's visible spans with its filler: opaque polygons first, then
// the translucent and colour-keyed ones, each group in submission order.
//
// All storage is indexed, so growing a pool never invalidates a reference,
// and every buffer is bounded: a span store that fills up loses the rest of
// that frame's spans and is larger for the next frame; a scanline whose piece
// pool runs out resolves the remaining crossings without splitting.

#include <cstdint>
#include <vector>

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

  // Starts a frame drawn inside the clip box (limited to the span word's
  // rows and columns).
  void begin(const ClipBox& clip);
  void begin(int32_t width, int32_t height) { begin(ClipBox::whole(width, height)); }
  // Polygons submitted from now on are behind all others (depth modes 3, 4).
  void setBehindAll(bool on) { behindAll_ = on; }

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
  struct Record {
    PolygonGradients g;
    FillInputs fill;
    const Filler* filler = nullptr;
    bool behindAll = false;
    bool afterOpaque = false;
    int32_t firstChunk = 0, writeIndex = 0, spanCount = 0;
    int32_t left = 0, right = 0;  // on the current row
    int32_t rowStamp = -1;
    double rowDepth = 0.0;
  };
  struct Edge {
    int32_t next = -1;  // bucket list
    int32_t lastRow = 0;
    int64_t xa = 0, ya = 0, xb = 0, yb = 0;  // 16.16, top to bottom
    int32_t key = 0;
    int32_t opens = -1, closes = -1;
    EdgeStepper x;
  };
  struct Node {
    int32_t left, right, record, next;
  };

  int32_t newRecord(bool afterOpaque);
  bool takeChunk(Record& r);
  void addEdge(int32_t record, int64_t xa, int64_t ya, int64_t xb, int64_t yb, bool opens,
               int32_t key);
  void resolveRow(int32_t y);
  void translucentPass(int32_t s, int32_t y);
  void emit(int32_t record, int32_t x0, int32_t x1, int32_t y);
  double depthAt(int32_t record, int32_t x) const;
  int32_t crossing(int32_t a, int32_t b, int32_t x0, int32_t x1, bool wantNegative) const;
  int32_t newNode(int32_t left, int32_t right, int32_t record);
  void insertAfter(int32_t after, int32_t node);
  void drawRecord(Record& r, uint8_t* pixels, int32_t stride);

  bool allocated_ = false;
  bool behindAll_ = false;
  int32_t left_ = 0, top_ = 0, width_ = 0,
          height_ = 0;  // the clip box; width_, height_ its right, bottom
  Stats stats_;

  std::vector<Record> records_;
  std::vector<Edge> edges_;
  std::vector<int32_t> buckets_;  // first edge of each row, -1 none

  std::vector<uint32_t> spans_;  // chunks of 16 words: 15 spans, then the next chunk's index
  int32_t spanCapacity_ = 0;
  int32_t nextChunk_ = 0;
  bool spansFull_ = false;

  // Per-row working storage of end().
  std::vector<int32_t> active_;
  std::vector<Node> nodes_;
  int32_t piecesLeft_ = 0;
  std::vector<int32_t> opaque_, translucent_;
  std::vector<Node> pending_;
};

// The one sorter of the software rasteriser.
SpanSorter& spanSorter();

}  // namespace soft
