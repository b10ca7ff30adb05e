// The pull-down menu frame by frame and the animated rollovers.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shell/controls/menus/DropMenu.h"
#include "tests/shell/ControlTestSupport.h"

namespace {

using namespace controltest;

class MenuControl : public ::testing::Test {
 protected:
  void SetUp() override {
    TBHotspot::ResetAll();
    TBInput::Reset();
    ResetAnimatedRollovers();
  }
  void TearDown() override { TBHotspot::ResetAll(); }
  TBIButton* make(uint32_t id, uint16_t sequence, int32_t x) {
    auto* b = new TBIButton(&iface, 0, nullptr);
    place(b, &iface, &buffer, id, x, 10, 10, 10 * sequence, sequence == 1 ? 4 : 5);
    b->sequenceId = sequence;
    owned.emplace_back(b);
    return b;
  }
  bool hidden(uint32_t id) { return (TBHotspot::GetFlags(id, 0) & kTBHotHidden) != 0; }
  ControlInterface iface;
  TBBuffer buffer{64, 64, 16, true};
  SoundLog sounds;
  std::vector<std::unique_ptr<TBIButton>> owned;
};

TEST_F(MenuControl, TwoTogglesWhileOpeningOpenThePanelThenCloseItAndAClearedItemStaysHidden) {
  make(50, 1, 0);                     // opens the menu
  TBIButton* panel = make(51, 2, 0);  // frames 20 to 24
  for (uint32_t i = 0; i < DropMenu::kItems; ++i) make(52 + i, 1, 12);
  DropMenu menu;
  menu.Init(50);
  menu.itemShown[3] = 0;
  EXPECT_TRUE(hidden(51));
  EXPECT_TRUE(hidden(52));

  menu.Toggle();
  EXPECT_FALSE(hidden(51));
  mouse(&buffer, 60, 60, kUp);
  EXPECT_EQ(DropMenuProcess(&menu, panel, 0), 0x100u) << "starts to open";
  EXPECT_EQ(sounds.played, (std::vector<uint32_t>{3012}));
  DropMenuProcess(&menu, panel, 0);
  menu.Toggle();  // back before it is open
  std::vector<int32_t> frames;
  for (int i = 0; i < 20 && (menu.moving || menu.wanted != menu.current); ++i) {
    DropMenuProcess(&menu, panel, 0);
    frames.push_back(panel->currentFrame);
    if (menu.current == 1 && !menu.moving) {
      EXPECT_FALSE(hidden(52));
      EXPECT_TRUE(hidden(55)) << "its flag is cleared";
    }
  }
  EXPECT_EQ(frames, (std::vector<int32_t>{22, 23, 24, 24, 24, 23, 22, 21, 20, 20}));
  EXPECT_EQ(menu.current, 0);
  EXPECT_TRUE(hidden(51));
  EXPECT_TRUE(hidden(52));
}

TEST_F(MenuControl, AClickOutsideTheOpenPanelAsksTheHandlerOnce) {
  make(50, 1, 0);
  TBIButton* panel = make(51, 2, 0);
  DropMenu menu;
  menu.Init(50);
  menu.Toggle();
  mouse(&buffer, 60, 60, kUp);
  while (menu.current == 0) DropMenuProcess(&menu, panel, 0);
  EXPECT_EQ(DropMenuProcess(&menu, panel, 0), 0u);
  mouse(&buffer, 60, 60, kClick);
  EXPECT_EQ(DropMenuProcess(&menu, panel, 0), 0x200u);
  EXPECT_EQ(DropMenuProcess(&menu, panel, kTBInOver), 0u) << "a click on the panel";
  mouse(&buffer, 60, 60, kUp);
  EXPECT_EQ(DropMenuProcess(&menu, panel, 0), 0u);
}

TEST_F(MenuControl, AnimatedRolloversIdleTogetherAndActOnlyAtTheLastFrameWithTheButtonUp) {
  TBIButton* a = make(5, 2, 0);  // frames 20 to 24: idles over 20 to 23
  TBIButton* b = make(6, 2, 20);
  mouse(&buffer, 60, 60, kUp);
  std::vector<int32_t> framesA, framesB;
  for (int i = 0; i < 7; ++i) {
    AnimatedRolloverProcess(a, 0);
    AnimatedRolloverProcess(b, 0);
    framesA.push_back(a->currentFrame);
    framesB.push_back(b->currentFrame);
  }
  EXPECT_EQ(framesA, (std::vector<int32_t>{21, 22, 23, 22, 21, 20, 21}));
  EXPECT_EQ(framesB, framesA) << "one direction for all";

  mouse(&buffer, 5, 15, kUp);
  AnimatedRolloverProcess(a, kTBInOver);
  EXPECT_EQ(a->currentFrame, 23) << "held at the idle end";
  AnimatedRolloverProcess(a, kTBInOver);
  EXPECT_EQ(sounds.played, (std::vector<uint32_t>{3005})) << "once an entry";
  mouse(&buffer, 5, 15, kPress);
  std::vector<uint32_t> results{AnimatedRolloverProcess(a, kTBInOver)};
  mouse(&buffer, 5, 15, kHeld);
  results.push_back(AnimatedRolloverProcess(a, kTBInOver));
  results.push_back(AnimatedRolloverProcess(a, kTBInOver));
  mouse(&buffer, 5, 15, kUp);
  results.push_back(AnimatedRolloverProcess(a, kTBInOver));
  EXPECT_EQ(results, (std::vector<uint32_t>{0x101, 0x101, 0x101, 0x301}));
  EXPECT_EQ(a->currentFrame, 20);
}

}  // namespace
