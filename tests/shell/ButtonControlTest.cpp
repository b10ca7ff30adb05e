// The shell's rollovers, toggles, repeat buttons, thumbs and sliders over
// sequences of frames of input.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Clock.h"
#include "shell/controls/buttons/KVRollovers.h"
#include "shell/controls/buttons/KVScrollers.h"
#include "shell/controls/lists/KelvaroStringList.h"
#include "tests/shell/ControlTestSupport.h"

namespace {

using namespace controltest;

class ButtonControl : public ::testing::Test {
 protected:
  void SetUp() override {
    TBHotspot::ResetAll();
    TBInput::Reset();
  }
  void TearDown() override {
    TBHotspot::ResetAll();
    plat::setTickSource(nullptr);
  }
  // A control of the type over (10, 10, 20, 20) with sequence 1: frames 10-13.
  template <class T>
  T* make(uint16_t type, uint32_t id) {
    auto* b = new T(&iface, type, nullptr);
    place(b, &iface, &buffer, id, 10, 10, 20, 10, 4);
    owned.emplace_back(b);
    return b;
  }
  // One frame: the mouse over the control or not, the left button's state.
  uint32_t step(TBIButton* b, bool over, uint32_t left) {
    mouse(&buffer, over ? 15 : 50, over ? 15 : 50, left);
    return b->Process(over ? kTBInOver : 0);
  }
  ControlInterface iface;
  TBBuffer buffer{64, 64, 16, true};
  SoundLog sounds;
  std::vector<std::unique_ptr<TBIButton>> owned;
};

TEST_F(ButtonControl, ARolloverPlaysItsPressAnimationOutAndActsOnceOnRelease) {
  auto* b = make<KVRollover>(kKVRolloverType, 5);
  step(b, true, kUp);
  EXPECT_EQ(b->currentFrame, 11) << "the highlight";
  std::vector<uint32_t> results;
  results.push_back(step(b, true, kClick));  // a short click
  for (int i = 0; i < 4; ++i) results.push_back(step(b, true, kUp));
  EXPECT_EQ(results, (std::vector<uint32_t>{0x101, 0x101, 0x301, 0x1, 0x1}));
  EXPECT_EQ(b->currentFrame, 11);
  EXPECT_EQ(sounds.played, (std::vector<uint32_t>{3005, 3001, 3002})) << "one over sound an entry";

  step(b, true, kPress);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(step(b, true, kHeld) & 0x200u, 0u) << "held";
  EXPECT_EQ(b->currentFrame, 13) << "the last frame while held";
  EXPECT_EQ(step(b, true, kUp) & 0x300u, 0x300u);
}

TEST_F(ButtonControl, TypeElevenTogglesBothWaysAndTypeTwelveOnlyOn) {
  auto* eleven = make<KVRolloverToggle>(kKVToggleType, 5);
  auto* twelve = make<KVRolloverToggle>(kKVRadioToggleType, 6);
  for (KVRolloverToggle* t : {eleven, twelve}) {
    EXPECT_EQ(step(t, true, kClick) & 0x300u, 0x300u);
    EXPECT_EQ(t->state, 1);
    EXPECT_EQ(t->currentFrame, 13);
  }
  EXPECT_EQ(step(eleven, true, kClick) & 0x300u, 0x300u);
  EXPECT_EQ(eleven->state, 0);
  EXPECT_EQ(eleven->currentFrame, 11);
  EXPECT_EQ(step(twelve, true, kClick), uint32_t(kTBInOver)) << "an on radio ignores the click";
  EXPECT_EQ(twelve->state, 1);
  KVToggleSet(6, 0);
  EXPECT_EQ(KVToggleGet(6), 0);
  EXPECT_EQ(twelve->currentFrame, 10);
  EXPECT_EQ(KVToggleGet(77), 0);
}

uint32_t gNow = 1000;
uint32_t fakeTick() { return gNow; }

TEST_F(ButtonControl, ARepeatButtonFiresAtOnceThenAfterTheDelayThenAtEveryInterval) {
  plat::setTickSource(fakeTick);
  struct Case {
    uint32_t delay;
    std::vector<uint32_t> fires;  // the times of the fires
  };
  // The press animation takes three frames, 10 ms apart.
  const Case cases[] = {{0, {1030, 1140, 1250, 1360}}, {250, {1030, 1290, 1400}}};
  for (const Case& c : cases) {
    TBHotspot::ResetAll();
    owned.clear();
    auto* b = make<KVRollRepeat>(kKVRepeatType, 5);
    b->firstDelay = c.delay;
    std::vector<uint32_t> fires;
    gNow = 1000;
    if (step(b, true, kPress) & 0x200) fires.push_back(gNow);
    for (gNow = 1010; gNow <= 1400; gNow += 10)
      if (step(b, true, kHeld) & 0x200) fires.push_back(gNow);
    EXPECT_EQ(fires, c.fires) << "delay " << c.delay;
    step(b, true, kUp);
    EXPECT_EQ(TBHotspot::Captured(), nullptr);
    EXPECT_EQ(b->lastFire, 0u);
  }
}

// A click let go within a frame, or before the press animation has ended,
// still fires once, at the animation's end, and leaves the button free.
TEST_F(ButtonControl, AShortClickOnARepeatButtonFiresOnce) {
  plat::setTickSource(fakeTick);
  for (uint32_t press : {kClick, kPress}) {
    TBHotspot::ResetAll();
    owned.clear();
    auto* b = make<KVRollRepeat>(kKVRepeatType, 5);
    gNow = 1000;
    int fires = (step(b, true, press) & 0x200) ? 1 : 0;
    for (gNow = 1010; gNow <= 1200; gNow += 10)
      if (step(b, true, kUp) & 0x200) ++fires;
    EXPECT_EQ(fires, 1) << "press " << press;
    EXPECT_EQ(TBHotspot::Captured(), nullptr);
    EXPECT_EQ(b->currentFrame, 11) << "back to the highlight";
  }
}

TEST_F(ButtonControl, AThumbDraggedToItsLowestPointShowsTheLastTopOfEachLinkedList) {
  auto* thumb = make<KVScrollThumb>(kKVThumbType, 5);
  thumb->topY = thumb->targetY = 10;
  thumb->travel = 30;
  std::vector<std::unique_ptr<KelvaroStringList>> lists;
  for (uint32_t id : {20u, 21u}) {
    lists.emplace_back(new KelvaroStringList(&iface, kKVStringListType, nullptr));
    lists.back()->id = id;
    lists.back()->group = 100;
    ASSERT_EQ(TBHotspot::Register(lists.back().get()), 1);
    for (int i = 0; i < 25; ++i) lists.back()->AddString("row", 0);
  }
  EXPECT_EQ(KVThumbLink(5, 20), 0);
  EXPECT_EQ(KVThumbLink(5, 21), 1);
  EXPECT_EQ(KVThumbLink(5, 20), 0) << "already linked";
  EXPECT_EQ(KVThumbLink(5, 99), -1);

  step(thumb, true, kPress);  // takes hold 5 pixels below its top
  mouse(&buffer, 15, 200, kHeld);
  thumb->Process(0);
  EXPECT_EQ(thumb->targetY, 40) << "clamped to the travel";
  for (auto& list : lists) EXPECT_EQ(list->top, 25 - 10 + 1);
  mouse(&buffer, 15, 200, kUp);
  EXPECT_EQ(thumb->Process(0) & 0x200u, 0x200u) << "the release runs the handler";

  lists[0]->top = 8;
  EXPECT_EQ(KVThumbSync(5), 10 + int32_t(30.0 * 8 / 16));
  EXPECT_EQ(KVThumbSync(20), 0) << "not a thumb";
  KVThumbUnlinkAll(5);
  EXPECT_EQ(KVThumbSync(5), 0) << "no links";
  TBHotspot::Unregister(20, 0);
  TBHotspot::Unregister(21, 0);
}

TEST_F(ButtonControl, SliderPercentsRoundTripAndValuesAbove100AreIgnored) {
  auto* slider = make<KVSlider>(kKVSliderType, 5);
  slider->leftX = slider->targetX = 10;
  slider->travel = 40;
  for (int32_t percent : {0, 25, 50, 100}) {
    KVSliderSetPercent(5, percent);
    slider->Draw();
    EXPECT_EQ(KVSliderGetPercent(5), percent);
  }
  KVSliderSetPercent(5, 101);
  slider->Draw();
  EXPECT_EQ(KVSliderGetPercent(5), 100);
  EXPECT_EQ(KVSliderGetPercent(6), -1);
  slider->travel = 0;
  EXPECT_EQ(KVSliderGetPercent(5), 0) << "a slider that cannot move";
}

}  // namespace
