// Threat emphasis around an existing route: hostile circles that the route
// crosses count more until the emphasis is cleared, and the legs near them
// are costed again when next searched.

#include "records/TransData.h"
#include "shell/campaign/FlightPaths.h"
#include "shell/campaign/FlightUnits.h"

#include <algorithm>

namespace campaign {

using namespace flight;

namespace {

constexpr float kThreatEmphasis = 2.5f;
constexpr float kThreatRelief = 0.4f;  // undoes the emphasis
constexpr float kThreatenedExcess = 1.0f;

}  // namespace

const Target* FlightPaths::NodeOf(const KVShell::KVWayPoint* wayPoint) const {
  if (!wayPoint || wayPoint->landmark < 0) return nullptr;
  return list_.FindByLandmark(uint32_t(wayPoint->landmark));
}

// Whether leg a-b passes within the threat's circle; legs whose both ends
// are out of the threat's neighbourhood are not looked at.
bool FlightPaths::LegTouches(const Target& threat, const Target& a, const Target& b) const {
  if (Distance(threat.index, a.index) > kNeighbourRange &&
      Distance(threat.index, b.index) > kNeighbourRange)
    return false;
  float length = Distance(a.index, b.index);
  return Overlap(threat.x, threat.y, threat.threatRadius, a.x, a.y, b.x, b.y, length).inside > 0;
}

void FlightPaths::MarkThreats(KVShell::KVWayPoint* first) {
  Refresh();
  threats_.clear();
  const Target* origin = NodeOf(first);
  if (!origin) return;
  layer_ = origin->side != 0 ? 1 : 0;
  std::vector<std::pair<const Target*, const Target*>> threatened;
  uint32_t steps = 0;  // a route is a chain; a damaged one must not hold the walk
  for (KVShell::KVWayPoint* w = first->next; w && w != first && steps < kMaxRouteSteps;
       w = w->next, ++steps) {
    const Target* a = NodeOf(w->previous);
    const Target* b = NodeOf(w);
    if (!a || !b || a == b) continue;
    float cost = LegCost(layer_, a->index, b->index);
    if (cost - Distance(a->index, b->index) > kThreatenedExcess) threatened.push_back({a, b});
  }
  if (threatened.empty()) return;
  for (uint32_t i = 0; i < n_; ++i) {
    Target& x = *Node(i);
    if (x.threat == 0 || x.side == layer_) continue;
    bool touched = std::any_of(threatened.begin(), threatened.end(), [&](const auto& leg) {
      return LegTouches(x, *leg.first, *leg.second);
    });
    if (!touched) continue;
    x.threat *= kThreatEmphasis;
    threats_.push_back(&x);
  }
  if (threats_.empty()) return;
  for (uint32_t u = 0; u < n_; ++u) {
    const Target& from = *Node(u);
    for (uint16_t k = 0; k < from.neighbourCount; ++k) {
      uint32_t w = from.neighbours[k];
      if (w <= u || w >= n_) continue;
      float& cost = At(layer_, u, w);
      if (!(cost > 0 && cost > Distance(u, w))) continue;
      const Target& to = *Node(w);
      for (const Target* threat : threats_) {
        if (!LegTouches(*threat, from, to)) continue;
        At(1, w, u) = cost;  // saved until the threats are cleared
        cost = kRecomputeLeg;
        break;
      }
    }
  }
}

void FlightPaths::ClearThreats() {
  for (Target* threat : threats_) threat->threat *= kThreatRelief;
  threats_.clear();  // a second clear must not weaken them again
  for (uint32_t u = 0; u < n_; ++u) {
    for (uint32_t w = u + 1; w < n_; ++w) {
      float& saved = At(1, w, u);
      if (saved > 0) {
        At(layer_, u, w) = saved;
        saved = 0;
      }
    }
  }
}

}  // namespace campaign
