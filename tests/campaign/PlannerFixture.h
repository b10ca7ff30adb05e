#pragma once
// A target list built node by node for the planner's tests, with the
// transfer block whose way points the routes use, and the messages shown.

#include "records/TransData.h"
#include "shell/campaign/TargetList.h"

#include <memory>
#include <string>
#include <vector>

namespace campaigntest {

inline constexpr float kMile = 1609.344f;

struct PlannerFixture {
  PlannerFixture();
  ~PlannerFixture();

  // A node at x, y (metres) of the side and landmark type; its landmark id
  // is its index.
  campaign::Target& add(float x, float y, uint32_t side, uint32_t type = 8, float altitude = 0);

  std::unique_ptr<campaign::TargetList> list = std::make_unique<campaign::TargetList>();
  std::unique_ptr<TransData> data = std::make_unique<TransData>();
  static std::vector<std::string> messages;
};

// The way points of a route from its first, along `next`.
std::vector<KVShell::KVWayPoint*> routeOf(KVShell::KVWayPoint* first);

}  // namespace campaigntest
