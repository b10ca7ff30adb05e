#include "services/frame/ViewStateMonitor.h"
#include "services/view/ViewState.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(ViewState, AnglesAreKeptWithinAFullTurn) {
  struct Case {
    float in, want;
  };
  const Case cases[] = {{370, 10}, {-30, 330}, {720, 0},         {360, 0},
                        {-360, 0}, {0, 0},     {359.5f, 359.5f}, {-1e-7f, 0}};
  ViewState state;
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(state.setHeading(c.in), c.want) << c.in;
    EXPECT_FLOAT_EQ(state.getHeading(), c.want) << c.in;
    EXPECT_FLOAT_EQ(state.setUnusedSecondAngle(c.in), c.want) << c.in;
    EXPECT_FLOAT_EQ(state.setUnusedThirdAngle(c.in), c.want) << c.in;
  }
}

TEST(ViewState, ViewModeIsOneOrTwo) {
  ViewState state;
  EXPECT_EQ(state.getViewMode(), 1u);
  EXPECT_EQ(state.setViewMode(2), 2u);
  for (uint32_t bad : {0u, 3u, 0xFFFFFFFFu}) {
    state.setViewMode(2);
    EXPECT_EQ(state.setViewMode(bad), 1u) << bad;
    EXPECT_EQ(state.getViewMode(), 1u);
  }
}

TEST(ViewState, StartsAsDescribedAndKeepsWhatIsSet) {
  ViewState state;
  uint32_t word = 1;
  float value = 0;
  state.getRange(&word, &value);
  EXPECT_EQ(word, 0u);
  EXPECT_FLOAT_EQ(value, -40.0f);
  state.setEyeRotation(1, 2, 3);
  EXPECT_FLOAT_EQ(state.getEyeRotation()->y, 2);
  state.setViewId(7);
  EXPECT_EQ(state.getViewId(), 7u);
  EXPECT_FLOAT_EQ(state.setUnusedValue(9, 4.5f), 4.5f);
  EXPECT_FLOAT_EQ(state.getUnusedValue(9), 4.5f);
  EXPECT_FLOAT_EQ(state.setUnusedValue(10, 1.0f), 0.0f);
  EXPECT_EQ(state.setSlot(2, 5), 0u);
  EXPECT_EQ(&viewState(), &viewState());
}

TEST(MonoMonitor, WritesOnlyInsideTheScreenAndClosesOnce) {
  std::ostringstream log;
  MonoMonitor monitor(&log);
  monitor.printAt(23, 80, "edge");
  monitor.printAt(24, 0, "below");
  monitor.printAt(0, 81, "right");
  monitor.clear();
  EXPECT_EQ(log.str(), "[monitor] 23,80: edge\n[monitor] clear\n");
  EXPECT_EQ(monitor.close(), 1);
  EXPECT_EQ(monitor.close(), -1);
  monitor.printAt(0, 0, "after");
  EXPECT_EQ(log.str().find("after"), std::string::npos);
}

}  // namespace
