/*
 * Gathers the shell's messages in one static vector while a fixture lives, and supplies hand-made
 * targets and flattened routes for planner tests to index.
 */
#include "tests/campaign/PlannerFixture.h"

#include "shell/campaign/ShellMessage.h"

namespace campaigntest {

std::vector<std::string> PlannerFixture::messages;

PlannerFixture::PlannerFixture() {
  messages.clear();
  campaign::SetMessageSink([](const char* text) { messages.emplace_back(text); });
}

PlannerFixture::~PlannerFixture() { campaign::SetMessageSink(nullptr); }

campaign::Target& PlannerFixture::add(float x, float y, uint32_t side, uint32_t type,
                                      float altitude) {
  campaign::Target& t = *list->Add();
  t.landmark = t.index;
  t.x = x;
  t.y = y;
  t.side = side;
  t.type = type;
  t.altitude = altitude;
  campaign::ApplyThreat(t);
  return t;
}

std::vector<KVShell::KVWayPoint*> routeOf(KVShell::KVWayPoint* first) {
  std::vector<KVShell::KVWayPoint*> out;
  // The cap of 1000 ends the walk even when the links form a loop, so a broken route cannot hang a
  // test.
  for (auto* w = first; w && out.size() < 1000; w = w->next) out.push_back(w);
  return out;
}

}  // namespace campaigntest
