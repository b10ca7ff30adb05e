#include "shell/campaign/FlightPaths.h"

#include "records/TransData.h"
#include "shell/campaign/ShellMessage.h"
#include "toolbox/base/TBError.h"

#include <algorithm>
#include <cmath>

namespace campaign {

namespace {

constexpr float kUnreached = 1e38f;
constexpr float kBaseCeiling = 914.4f;         // 3000 ft
constexpr float kThreatLengthWeight = 0.25f;   // cost per share of the leg inside a circle
constexpr float kThreatCeilingWeight = 3.86f;  // cost of climbing over the threats
constexpr float kThinKeepSpan = 72420.484f;    // 45 miles
constexpr float kThinShortHop = 1207.008f;     // 0.75 mile

}  // namespace

float OctagonalDistance(float ax, float ay, float bx, float by) {
  float dx = std::fabs(bx - ax), dy = std::fabs(by - ay);
  return std::max(dx, dy) + 0.5f * std::min(dx, dy);
}

OverlapResult Overlap(float cx, float cy, float radius, float ax, float ay, float bx, float by,
                      float length) {
  OverlapResult r;
  if (length <= 0) return r;
  float ux = bx - ax, uy = by - ay;
  r.perpendicular = std::fabs(ux * (cy - ay) - uy * (cx - ax)) / length;
  if (r.perpendicular >= radius) return r;
  r.fromStart = std::fabs(ux * (cx - ax) + uy * (cy - ay)) / length;
  r.fromEnd = std::fabs(-ux * (cx - bx) - uy * (cy - by)) / length;
  float h = std::sqrt(radius * radius - r.perpendicular * r.perpendicular);
  float tA = r.fromStart, tB = r.fromEnd;
  if (tA + tB <= length + 0.5f) {
    r.inside = std::min(tA, h) + std::min(tB, h);
  } else if (tA < radius && tB >= length && h > tA) {
    r.inside = std::min(h - tA, length);
  } else if (tB < radius && tA >= length && h > tB) {
    r.inside = std::min(h - tB, length);
  }
  return r;
}

FlightPaths::FlightPaths(TransData& data, TargetList& list) : data_(data), list_(list) { Build(); }

void FlightPaths::Refresh() {
  if (generation_ != list_.Generation() || n_ != list_.Count()) Build();
}

float FlightPaths::Distance(uint32_t a, uint32_t b) const {
  if (a == b || a >= n_ || b >= n_) return 0;
  return a > b ? At(0, a, b) : At(0, b, a);
}

float FlightPaths::LegCost(int layer, uint32_t a, uint32_t b) const {
  if (a == b || a >= n_ || b >= n_) return kNoLeg;
  return At(layer ? 1 : 0, std::min(a, b), std::max(a, b));
}

void FlightPaths::Build() {
  generation_ = list_.Generation();
  n_ = list_.Count();
  threats_.clear();
  for (auto& matrix : matrices_) matrix.assign(size_t(n_) * n_, 0.0f);
  if (n_ == 0) {
    TBDebugPrintf("FlightPaths::MakeCostArray -- nodeArray not set.\n");
    return;
  }
  for (uint32_t r = 0; r < n_; ++r) {
    const Target& a = *Node(r);
    for (uint32_t c = 0; c < r; ++c) {
      const Target& b = *Node(c);
      At(0, r, c) = OctagonalDistance(a.x, a.y, b.x, b.y);
    }
  }
  for (uint32_t i = 0; i < n_; ++i) {
    Target& node = *Node(i);
    node.neighbourCount = 0;
    for (uint32_t j = 0; j < n_ && node.neighbourCount < kMaxNeighbours; ++j) {
      float d = Distance(i, j);
      if (d > 0 && d <= kNeighbourRange) node.neighbours[node.neighbourCount++] = uint16_t(j);
    }
  }
  for (uint8_t layer = 0; layer < 2; ++layer) {
    layer_ = layer;
    for (uint32_t r = 0; r < n_; ++r) {
      for (uint32_t c = 0; c < r; ++c) {
        float d = Distance(r, c);
        At(layer, c, r) = d > 0 && d <= kNeighbourRange ? EdgeCost(*Node(c), *Node(r), d) : kNoLeg;
      }
    }
  }
  layer_ = 0;
}

float FlightPaths::EdgeCost(const Target& a, const Target& b, float length) const {
  float factor = 1.0f, ceiling = kBaseCeiling;
  const Target* last = &a;
  // The union of both neighbour lists, ascending, each node once.
  uint16_t i = 0, j = 0;
  while (i < a.neighbourCount || j < b.neighbourCount) {
    uint16_t next;
    if (j >= b.neighbourCount || (i < a.neighbourCount && a.neighbours[i] < b.neighbours[j])) {
      next = a.neighbours[i++];
    } else {
      if (i < a.neighbourCount && a.neighbours[i] == b.neighbours[j]) ++i;
      next = b.neighbours[j++];
    }
    if (next >= n_) continue;
    const Target& x = *(Node(next));
    last = &x;
    if (x.threat == 0 || x.side == layer_) continue;
    OverlapResult o = Overlap(x.x, x.y, x.threatRadius, a.x, a.y, b.x, b.y, length);
    if (o.inside > 0) {
      float s = std::sqrt(1.0f - o.perpendicular / x.threatRadius);
      factor *= 1.0f + kThreatLengthWeight * (o.inside / length) * s * x.threat;
      ceiling = std::max(ceiling, x.threatCeiling * s);
    }
  }
  if (last->side != layer_) {
    float base = a.side == layer_ ? kBaseCeiling : a.threatCeiling;
    if (ceiling - base > 0)
      factor *= 1.0f + kThreatCeilingWeight * std::sqrt((ceiling - base) / length);
  }
  return length * factor;
}

void FlightPaths::HeapPush(Target* node, float cost) {
  uint32_t pos = node->heapPosition >= heapSize_ ? heapSize_++ : node->heapPosition;
  while (pos > 0) {
    uint32_t parent = (pos - 1) / 2;
    Target* above = Node(parent)->heapSlot;
    if (!(cost < above->cost)) break;
    Node(pos)->heapSlot = above;
    above->heapPosition = uint16_t(pos);
    pos = parent;
  }
  Node(pos)->heapSlot = node;
  node->heapPosition = uint16_t(pos);
  node->cost = cost;
}

Target* FlightPaths::HeapPopRoot() {
  Target* root = Node(0)->heapSlot;
  Target* moved = Node(--heapSize_)->heapSlot;
  uint32_t pos = 0;
  while (heapSize_ > 0) {
    uint32_t left = 2 * pos + 1, right = left + 1;
    if (left >= heapSize_) break;
    uint32_t child = left;
    if (right < heapSize_ && Node(left)->heapSlot->cost >= Node(right)->heapSlot->cost)
      child = right;
    Target* below = Node(child)->heapSlot;
    if (moved->cost <= below->cost) break;
    Node(pos)->heapSlot = below;
    below->heapPosition = uint16_t(pos);
    pos = child;
  }
  if (heapSize_ > 0) {
    Node(pos)->heapSlot = moved;
    moved->heapPosition = uint16_t(pos);
  }
  return root;
}

void FlightPaths::Search(Target* start, Target* goal) {
  for (uint32_t i = 0; i < n_; ++i) {
    Target& node = *Node(i);
    node.cost = kUnreached;
    node.visited = 0;
    node.predecessor = nullptr;
    node.heapSlot = nullptr;
    node.heapPosition = uint16_t(n_ + 1);
  }
  heapSize_ = 0;
  goal->cost = 0;
  const int layer = layer_;
  for (Target* u = goal;;) {
    u->visited = 1;
    for (uint16_t k = 0; k < u->neighbourCount; ++k) {
      if (u->neighbours[k] >= n_) continue;
      Target* w = Node(u->neighbours[k]);
      if (w->visited) continue;
      uint32_t lo = std::min(u->index, w->index), hi = std::max(u->index, w->index);
      float c = At(layer, lo, hi);
      if (c < kNoLeg) {
        c = EdgeCost(*Node(lo), *Node(hi), Distance(lo, hi));
        At(layer, lo, hi) = c;
      }
      float n = c + u->cost;
      if (n < w->cost) {
        HeapPush(w, n);
        w->predecessor = u;
      }
    }
    if (heapSize_ == 0) break;
    Target* root = Node(0)->heapSlot;
    if (root == start) break;
    u = HeapPopRoot();
  }
}

KVShell::KVWayPoint* FlightPaths::ExtractPath(Target* start, Target* goal, uint32_t* count,
                                              float* length) {
  *count = 0;
  *length = 0;
  if (!start->predecessor && start != goal) {
    ShowMessage("ExtractBestPath Error -- No path was found.");
    return nullptr;
  }
  KVShell::KVWayPoint* first = nullptr;
  KVShell::KVWayPoint* last = nullptr;
  const Target* kept = nullptr;
  for (Target* node = start; node; node = node == goal ? nullptr : node->predecessor) {
    float d1 = kept ? Distance(kept->index, node->index) : kUnreached;
    float d2 = node->predecessor && node != goal ? Distance(node->index, node->predecessor->index)
                                                 : kUnreached;
    bool keep = d1 + d2 >= kNeighbourRange &&
                !(d1 + d2 < kThinKeepSpan && (d1 < kThinShortHop || d2 < kThinShortHop));
    if (!keep) continue;
    KVShell::KVWayPoint* wayPoint = data_.NewWPoint();
    if (!wayPoint) break;
    wayPoint->sequence = last ? last->sequence + 1 : 0;
    wayPoint->position = Point3F(node->x, node->y, node->altitude);
    wayPoint->secondPoint = Point3F(0, 0, 0);
    wayPoint->landmark = int32_t(node->landmark);
    wayPoint->firstAction = wayPoint->secondAction = 0;
    wayPoint->flagWord = 0;
    wayPoint->flagByte = 0;
    wayPoint->next = nullptr;
    wayPoint->goalLink = nullptr;
    wayPoint->previous = last;
    if (last) last->next = last->goalLink = wayPoint;
    if (kept) *length += d1;
    if (!first) first = wayPoint;
    last = wayPoint;
    kept = node;
    ++*count;
  }
  return first;
}

KVShell::KVWayPoint* FlightPaths::FindPath(Target* start, Target* goal, uint32_t* count,
                                           float* cost, float* length, int layer) {
  uint32_t made = 0;
  float routeLength = 0;
  Refresh();
  KVShell::KVWayPoint* first = nullptr;
  if (n_ == 0) {
    TBDebugPrintf("FlightPaths::MakeCostArray -- nodeArray not set.\n");
  } else if (start && goal && start->index < n_ && goal->index < n_) {
    layer_ = layer ? 1 : 0;
    Search(start, goal);
    first = ExtractPath(start, goal, &made, &routeLength);
  }
  if (count) *count = made;
  if (first) {
    if (cost) *cost = start->cost;
    if (length) *length = routeLength;
  }
  return first;
}

}  // namespace campaign
