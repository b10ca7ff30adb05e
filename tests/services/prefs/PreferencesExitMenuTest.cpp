#include <gtest/gtest.h>

#include <vector>

#include "services/prefs/PreferencesExitMenu.h"
#include "services/prefs/PreferencesSoundMute.h"

namespace {

TEST(PreferencesExitMenu, ARequestKeepsItsKindUntilTheChoiceIsReset) {
  EXPECT_FALSE(isExitMenuRequested());
  requestExitMenu(1);
  EXPECT_TRUE(isExitMenuRequested());
  EXPECT_EQ(getExitMenuChoice(), 1u);
  clearExitMenuRequest();  // the room clears it before it opens the menu
  EXPECT_FALSE(isExitMenuRequested());
  EXPECT_EQ(getExitMenuChoice(), 1u);
  requestExitMenu(3);
  setExitMenuChoice(0);
  EXPECT_FALSE(isExitMenuRequested());
  EXPECT_EQ(getExitMenuChoice(), 0u);
}

TEST(PreferencesSoundMute, TheHandlerHearsEveryChange) {
  std::vector<bool> heard;
  setSoundMuteHandler([&](bool muted) { heard.push_back(muted); });
  setSoundMuted(true);
  EXPECT_TRUE(isSoundMuted());
  setSoundMuted(false);
  setSoundMuteHandler({});
  setSoundMuted(true);
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  EXPECT_TRUE(isSoundMuted());
}

}  // namespace
