#pragma once
// The flight-path planner: every target of the list is a node, nodes within
// 30 miles are neighbours, and each leg costs its length grown by the threat
// circles of hostile targets it crosses. A cheapest-path search gives a
// chain of nodes, thinned and turned into way points of the transfer block.

#include "shell/campaign/TargetList.h"

#include <cstdint>
#include <vector>

struct TransData;
namespace KVShell {
struct FlightPlan;
struct KVWayPoint;
}  // namespace KVShell

namespace campaign {

inline constexpr float kNeighbourRange = 48280.32f;  // 30 miles, metres
inline constexpr float kNoLeg = -1.0f;
inline constexpr float kRecomputeLeg = -2.0f;

// max(|dx|, |dy|) + min(|dx|, |dy|) / 2: the planner's distance.
float OctagonalDistance(float ax, float ay, float bx, float by);

// How much of leg A-B (of the given length) lies inside a circle, and where
// the circle's centre stands against the leg.
struct OverlapResult {
  float inside = 0;         // metres of the leg inside the circle
  float perpendicular = 0;  // from the centre to the leg's line
  float fromStart = 0;      // from A to the foot of the perpendicular
  float fromEnd = 0;        // from B to the foot
};
OverlapResult Overlap(float cx, float cy, float radius, float ax, float ay, float bx, float by,
                      float length);

// Seconds to fly from one point to another: 90 mph level, slower climbing
// and faster descending.
float LegSeconds(float fromX, float fromY, float fromZ, float toX, float toY, float toZ);

class FlightPaths {
 public:
  // Builds the graph over the list's entries at once.
  FlightPaths(TransData& data, TargetList& list);
  FlightPaths(const FlightPaths&) = delete;
  FlightPaths& operator=(const FlightPaths&) = delete;

  // The route's first way point, or null when there is none (a message says
  // so). `layer` non-zero plans with the costs of side 1's layer.
  KVShell::KVWayPoint* FindPath(Target* start, Target* goal, uint32_t* count, float* cost,
                                float* length, int layer);
  void MarkThreats(KVShell::KVWayPoint* first);
  void ClearThreats();
  void SetAltitudes(KVShell::KVWayPoint* target, float climbFeet, int missionType);
  void TimeRoute(KVShell::KVWayPoint* anchor, int32_t timeMs);
  void ShiftToMissionTime(KVShell::FlightPlan* flight);
  float NodeAltitude(int32_t landmark) const;
  void NormaliseAltitude(KVShell::KVWayPoint* wayPoint) const;
  float CruiseAltitude(KVShell::KVWayPoint* wayPoint, int missionType) const;

  // Builds the graph again when the list was filled again since.
  void Refresh();
  uint32_t NodeCount() const { return n_; }
  float Distance(uint32_t a, uint32_t b) const;
  float LegCost(int layer, uint32_t a, uint32_t b) const;  // kNoLeg when not neighbours
  uint8_t Layer() const { return layer_; }

 private:
  float& At(int matrix, uint32_t row, uint32_t column) {
    return matrices_[matrix][size_t(row) * n_ + column];
  }
  float At(int matrix, uint32_t row, uint32_t column) const {
    return matrices_[matrix][size_t(row) * n_ + column];
  }
  Target* Node(uint32_t index) const { return list_.EntryAt(index); }
  void Build();
  float EdgeCost(const Target& a, const Target& b, float length) const;
  void Search(Target* start, Target* goal);
  void HeapPush(Target* node, float cost);
  Target* HeapPopRoot();
  KVShell::KVWayPoint* ExtractPath(Target* start, Target* goal, uint32_t* count, float* length);
  bool LegTouches(const Target& threat, const Target& a, const Target& b) const;
  const Target* NodeOf(const KVShell::KVWayPoint* wayPoint) const;
  float Ground(const KVShell::KVWayPoint* wayPoint) const;
  float NodeDistance(const KVShell::KVWayPoint* a, const KVShell::KVWayPoint* b) const;
  float CruiseThreatHeight(const Target& node, const Target* before, const Target* after,
                           float height) const;
  void SetOutboundAltitudes(KVShell::KVWayPoint* first, KVShell::KVWayPoint* target,
                            int missionType);
  void SetReturnAltitudes(KVShell::KVWayPoint* target, KVShell::KVWayPoint* last, int missionType);
  void ShapeOutbound(KVShell::KVWayPoint* first, KVShell::KVWayPoint* target, float climb);
  void ShapeReturn(KVShell::KVWayPoint* target, KVShell::KVWayPoint* last, float climb);

  TransData& data_;
  TargetList& list_;
  uint32_t generation_ = 0;
  uint32_t n_ = 0;
  std::vector<float> matrices_[2];
  std::vector<Target*> threats_;
  uint32_t heapSize_ = 0;
  uint8_t layer_ = 0;
};

}  // namespace campaign
