// The span sorter's edge sweep: each row, the edges that start on it join
// their polygons' sides, every polygon's sides step to the row and set its
// left and right, and a polygon is on the row while any of its edges is.

#include <algorithm>
#include <climits>

#include "gfx/soft/SpanSorter.h"

namespace soft {

void SpanSorter::countEdge(int32_t record, int32_t change) {
  if (record == sink_) return;
  RowRecord& r = rows_[size_t(record)];
  r.activeEdges += change;
  if (change > 0 && !r.listed) {
    r.listed = true;
    joined_.push_back(record);
  }
}

// The general edges: each sets its polygons' sides; where two are on one
// side of a polygon, the later in the list (the one that joined last) wins.
// An ended edge stays, stepping into the sink record on both sides, until a
// quarter of the list has ended; the list is then compacted, keeping its
// order (skipping ended edges would be a branch no predictor learns).
void SpanSorter::stepGeneralEdges(int32_t y) {
  if (active_.empty()) return;
  RowRecord* const rows = rows_.data();
  const int32_t lo = left_, hi = width_, sink = sink_;
  for (ActiveEdge& e : active_) {
    if (e.lastRow < y) {
      countEdge(e.opens, -1);
      countEdge(e.closes, -1);
      e.opens = e.closes = sink;
      e.lastRow = INT32_MAX;
      ++endedEdges_;
    }
    e.x.advance();
    const int32_t column = std::clamp(e.x.column(), lo, hi);
    rows[e.opens].left = int16_t(column);
    rows[e.closes].right = int16_t(column);
  }
  if (endedEdges_ * 4 > active_.size()) {
    size_t kept = 0;  // without a branch on which edges ended, for the same reason
    for (const ActiveEdge& e : active_) {
      active_[kept] = e;
      kept += e.opens != sink || e.closes != sink;
    }
    active_.resize(kept);
    endedEdges_ = 0;
  }
}

// Appends an edge already on the current row to the general edges, for one
// side of one polygon, and sets that side.
void SpanSorter::addGeneralEdge(const EdgeStepper& x, int32_t lastRow, int32_t record,
                                int32_t side) {
  ActiveEdge& e = active_.emplace_back();
  e.x = x;
  e.lastRow = lastRow;
  e.opens = side == 0 ? record : sink_;
  e.closes = side == 1 ? record : sink_;
  RowRecord& r = rows_[size_t(record)];
  (side == 0 ? r.left : r.right) = int16_t(std::clamp(x.column(), left_, width_));
}

// Hands a polygon's own sides (on the row above) to the general edges,
// stepped to row y, in the order they joined.
void SpanSorter::makeGeneral(int32_t record, int32_t y) {
  RowRecord& r = rows_[size_t(record)];
  r.general = true;
  int32_t order[2] = {0, 1};
  if (r.joinedRow[1] < r.joinedRow[0]) std::swap(order[0], order[1]);
  for (const int32_t side : order) {
    RowRecord& current = rows_[size_t(record)];
    const int32_t lastRow = current.lastRow[side];
    if (lastRow < 0) continue;
    current.lastRow[side] = -1;
    if (lastRow < y) {
      --current.activeEdges;
      continue;
    }
    EdgeStepper x = current.sides.get(side);
    x.advance();
    addGeneralEdge(x, lastRow, record, side);
  }
}

// An edge starting on row y takes its place on one side of a polygon. A
// polygon's own side is set on the row above, as if it had been there, so
// that the sweep steps both sides alike (one that joins the list on this row
// is stepped in orderRecords()).
void SpanSorter::join(int32_t record, int32_t side, const Edge& edge, int32_t y) {
  RowRecord& r = rows_[size_t(record)];
  if (!r.general && r.lastRow[side] >= y) makeGeneral(record, y);  // two edges on one side
  if (rows_[size_t(record)].general) {
    EdgeStepper x;
    x.set(edge.xa, edge.ya, edge.xb, edge.yb, y);
    addGeneralEdge(x, edge.lastRow, record, side);
  } else {
    if (r.lastRow[side] >= 0) --r.activeEdges;  // the edge before it ended on the row above
    EdgeStepper x;
    x.set(edge.xa, edge.ya, edge.xb, edge.yb, y - 1);
    r.sides.put(side, x);
    r.lastRow[side] = int16_t(edge.lastRow);
    r.joinedRow[side] = y;
  }
  setSteady(rows_[size_t(record)]);
  countEdge(record, 1);
}

// A counting sort: newest edge first within a row, as the buckets list them.
void SpanSorter::sortEdgesByRow() {
  rowStart_.assign(size_t(kMaxRows) + 2, 0);
  for (const Edge& e : edges_) ++rowStart_[size_t(e.firstRow) + 1];
  for (size_t row = 1; row < rowStart_.size(); ++row) rowStart_[row] += rowStart_[row - 1];
  byRow_.resize(edges_.size());
  rowFill_.assign(rowStart_.begin(), rowStart_.end() - 1);
  for (size_t i = edges_.size(); i-- > 0;) {
    const Edge& e = edges_[i];
    byRow_[size_t(rowFill_[size_t(e.firstRow)]++)] = e;
  }
}

void SpanSorter::joinEdges(int32_t y) {
  const int32_t end = rowStart_[size_t(y) + 1];
  for (int32_t i = rowStart_[size_t(y)]; i < end; ++i) {
    if (i + 4 < end) {  // the polygons a few edges on are fetched while these join
      const Edge& ahead = byRow_[size_t(i + 4)];
      __builtin_prefetch(&rows_[size_t(std::max(ahead.opens, ahead.closes))]);
    }
    const Edge& edge = byRow_[size_t(i)];
    if (edge.opens >= 0) join(edge.opens, 0, edge, y);
    if (edge.closes >= 0) join(edge.closes, 1, edge, y);
  }
}

}  // namespace soft
