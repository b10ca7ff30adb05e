// The span sorter's ordering of one row: the row's polygons step their sides
// to the row and are kept in order of left, opaque and translucent apart.

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "gfx/soft/InsertionSort.h"
#include "gfx/soft/SpanSorter.h"

namespace soft {

void SpanSorter::setSteady(RowRecord& r) {
  r.steadyUntil = r.general || r.lastRow[0] < 0 || r.lastRow[1] < 0
                      ? int16_t(-1)
                      : std::min(r.lastRow[0], r.lastRow[1]);
}

// Steps a listed polygon's own sides to row y and sets its left and right;
// false, and no longer listed, when it has no active edge left.
// The clip box's columns are passed in: read from the sorter they would be
// read again after every store to a record.
inline bool SpanSorter::stepRecord(RowRecord& r, int32_t y, const EdgePair::Bounds& bounds) {
  if (y > r.steadyUntil) return stepUnsteady(r, y, bounds);
  // Both edges go on: by far the most common case, tested first.
  const uint32_t columns = r.sides.advance(bounds);
  std::memcpy(reinterpret_cast<unsigned char*>(&r) + offsetof(RowRecord, left), &columns,
              sizeof columns);
  return true;
}

// Where an edge ends, or the polygon has a side without one, or its sides
// are set by the general edges.
bool SpanSorter::stepUnsteady(RowRecord& r, int32_t y, const EdgePair::Bounds& bounds) {
  if (!r.general) {
    int32_t ended = 0;
    for (int32_t side = 0; side < 2; ++side) {
      if (r.lastRow[side] >= y) {
        EdgeStepper x = r.sides.get(side);
        x.advance();
        r.sides.put(side, x);
        (side == 0 ? r.left : r.right) =
            int16_t(std::clamp<int32_t>(x.column(), bounds.lo, bounds.hi));
      } else if (r.lastRow[side] >= 0) {
        r.lastRow[side] = -1;
        ++ended;
      }
    }
    r.activeEdges = int8_t(r.activeEdges - ended);
    setSteady(r);
  }
  if (r.activeEdges != 0) return true;
  r.listed = false;
  return false;
}

// Brings the two lists to row y: each ordered by left, then by submission.
// A listed polygon steps its sides to the row, keeps its place and moves
// there by insertion; one that joined on this row is merged in.
void SpanSorter::orderRecords(int32_t y) {
  const EdgePair::Bounds bounds(left_, width_);
  freshOpaque_.clear();
  freshTranslucent_.clear();
  for (const int32_t id : joined_) {
    RowRecord& r = rows_[size_t(id)];
    stepRecord(r, y, bounds);  // its sides joined on the row above
    if (r.afterOpaque)
      freshTranslucent_.push_back(orderKey(r.left, id));
    else
      setNode(freshOpaque_.emplace_back(), id, y);
  }
  joined_.clear();
  keepOpaque(y, bounds);
  keepListed(translucent_, y, bounds);
  addFresh(translucent_, freshTranslucent_);
}

// The opaque list is the row's nodes themselves: each listed polygon's span
// and depth on the row, written as its sides step, in the order of left.
// Only their records are read on the next row, so the row's resolution may
// change the rest. The list is written anew into the spare nodes, with the
// polygons that joined on this row merged in on the way (moving the list
// to make room for them would cost more), leaving room for the row's
// pieces behind it.
void SpanSorter::keepOpaque(int32_t y, const EdgePair::Bounds& bounds) {
  std::sort(freshOpaque_.begin(), freshOpaque_.end(), before);
  const int32_t count = listedOpaque_, fresh = int32_t(freshOpaque_.size());
  const size_t room = size_t(count + fresh + piecesPerRow_);
  if (spareNodes_.size() < room) spareNodes_.resize(room);
  const Node* const from = nodes_.data();
  Node* const nodes = spareNodes_.data();
  const Node* joined = freshOpaque_.data();
  const Node* const joinedEnd = joined + fresh;
  uint64_t nextJoined = fresh > 0 ? orderOf(*joined) : UINT64_MAX;
  RowRecord* const rows = rows_.data();
  const double row = y;  // converted once
  int32_t kept = 0;
  // The list is kept in order as it is written: a node that comes before
  // the last one written moves back to its place (the last stays the
  // greatest, so one compare against a register tells).
  uint64_t last = 0;
  auto place = [nodes, &kept, &last](uint64_t order) {
    Node* to = nodes + kept++;
    if (order >= last) {
      last = order;
      return;
    }
    const Node moving = *to;
    do {
      *to = to[-1];
      --to;
    } while (to > nodes && order < orderOf(to[-1]));
    *to = moving;
  };
  for (int32_t i = 0; i < count; ++i) {
    const int32_t id = from[i].record;
    RowRecord& r = rows[id];
    if (!stepRecord(r, y, bounds)) continue;
    const uint64_t order = uint64_t(uint32_t(r.left)) << 32 | uint32_t(id);
    while (nextJoined < order) {
      nodes[kept] = *joined++;
      place(nextJoined);
      nextJoined = joined < joinedEnd ? orderOf(*joined) : UINT64_MAX;
    }
    Node& n = nodes[kept];
    n.left = r.left;
    n.right = r.right;
    n.record = id;
    n.a = r.depthA;
    n.c = r.depthB * row + r.depthC;
    n.behindAll = r.behindAll;
    place(order);
  }
  for (; joined < joinedEnd; ++joined) {
    nodes[kept] = *joined;
    place(orderOf(*joined));
  }
  listedOpaque_ = kept;
  nodes_.swap(spareNodes_);
}

// Drops the polygons that have no active edge left; the others take their
// left on this row.
void SpanSorter::keepListed(std::vector<OrderKey>& list, int32_t y,
                            const EdgePair::Bounds& bounds) {
  size_t kept = 0;
  for (const OrderKey key : list) {
    const int32_t id = recordOf(key);
    RowRecord& r = rows_[size_t(id)];
    if (!stepRecord(r, y, bounds)) continue;
    list[kept++] = orderKey(r.left, id);
  }
  list.resize(kept);
  insertionSort(list, std::less<OrderKey>());
}

void SpanSorter::addFresh(std::vector<OrderKey>& list, std::vector<OrderKey>& fresh) {
  if (fresh.empty()) return;
  std::sort(fresh.begin(), fresh.end());
  merged_.resize(list.size() + fresh.size());
  std::merge(list.begin(), list.end(), fresh.begin(), fresh.end(), merged_.begin());
  list.swap(merged_);
}

}  // namespace soft
