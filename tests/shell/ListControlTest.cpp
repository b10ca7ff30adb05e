// The shell's lists: keys, items, clicks and sounds, and the drop-down list.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/KeyCodes.h"
#include "shell/controls/buttons/KVScrollers.h"
#include "shell/controls/lists/KVDropList.h"
#include "shell/controls/lists/KelvaroStringList.h"
#include "tests/shell/ControlTestSupport.h"

namespace {

using namespace controltest;

// Rows 10 pixels high from the list's top.
class RowList : public KelvaroListBox {
 public:
  RowList() : KelvaroListBox(nullptr, 99, nullptr) {
    x = 0;
    y = 0;
    width = 50;
    height = 40;
    rowsPerPage = 4;
  }
  bool DrawItems(int32_t index, uint32_t) override { return index < count; }
  bool GetItemRect(int32_t index, TBRect* rect) override {
    if (index < top || index >= count) return false;
    *rect = {x, y + (index - top) * 10, width, 10};
    return true;
  }
};

TEST(ListControl, KeysMoveTheTopWithinItsRangeAndAreTakenWhetherOrNotItMoves) {
  struct Case {
    int32_t count, top;
    uint32_t key;
    bool taken;
    int32_t topAfter;
  };
  const Case cases[] = {
      {4, 0, plat::vk::Down, true, 0},    // no more items than rows: only Home moves
      {4, 0, plat::vk::End, true, 0},     //
      {4, 2, plat::vk::Home, true, 0},    //
      {10, 0, plat::vk::Next, true, 4},   // a page
      {10, 5, plat::vk::Next, true, 7},   // stops at count - rows + 1
      {10, 7, plat::vk::Down, true, 7},   // taken though the top stays
      {10, 6, plat::vk::Down, true, 7},   //
      {10, 2, plat::vk::Prior, true, 0},  //
      {10, 3, plat::vk::Up, true, 2},     //
      {10, 0, plat::vk::Up, true, 0},     //
      {10, 0, plat::vk::End, true, 7},    //
      {10, 3, 'A', false, 3},             // not a list key
  };
  for (const Case& c : cases) {
    RowList list;
    list.count = c.count;
    list.top = c.top;
    EXPECT_EQ(list.HandleKey(c.key), c.taken) << c.key;
    EXPECT_EQ(list.top, c.topAfter) << "count " << c.count << " top " << c.top << " key " << c.key;
  }
}

TEST(ListControl, ItemsGrowByTheStepUnlessTheListMayNotAndAreFoundByTheirShownText) {
  KelvaroStringList list(nullptr, kKVStringListType, nullptr);
  list.SetGrowth(2, 0);
  EXPECT_EQ(list.AddString("Spitfire", 1), 0) << "an empty list grows once";
  EXPECT_EQ(list.AddString("Hurricane", 2), 1);
  EXPECT_EQ(list.AddString("Gladiator", 3), -1) << "full and may not grow";
  EXPECT_EQ(list.count, 2);
  list.SetGrowth(0, 1);
  EXPECT_EQ(list.growthStep, 20) << "a step of 0 is the default";
  EXPECT_EQ(list.AddString("Gladiator", 3), 2);
  EXPECT_EQ(list.capacity, 22);
  EXPECT_EQ(list.GetItemData(1), 2u);
  EXPECT_EQ(list.GetItemData(5), 0u);

  list.textOffset = 3;
  EXPECT_STREQ(list.GetString(0), "tfire");
  EXPECT_EQ(list.FindString("tfire"), 0) << "the shown text";
  EXPECT_EQ(list.FindString("Spitfire"), -1);
  list.textOffset = 40;
  EXPECT_STREQ(list.GetString(1), "e") << "at most to the last character";
  EXPECT_EQ(list.GetString(3), nullptr);
  EXPECT_EQ(list.FindString(nullptr), -1);
  list.textOffset = 0;

  EXPECT_EQ(list.RemoveString(0), 2);
  EXPECT_STREQ(list.GetString(0), "Hurricane");
  EXPECT_EQ(list.RemoveString(2), -1);
  list.Clear();
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.capacity, 0);
}

TEST(ListControl, SelectingScrollsTheItemIntoViewAndOutsideTheItemsFails) {
  RowList list;
  list.count = 10;
  EXPECT_TRUE(list.SetSelection(6));
  EXPECT_EQ(list.top, 3);
  EXPECT_TRUE(list.SetSelection(1));
  EXPECT_EQ(list.top, 1);
  EXPECT_FALSE(list.SetSelection(12));
  EXPECT_EQ(list.selection, 12) << "recorded whatever it is";
}

class ListInput : public ::testing::Test {
 protected:
  void SetUp() override {
    TBHotspot::ResetAll();
    TBInput::Reset();
    list.buffer = &buffer;
    list.owner = &iface;
    list.id = 40;
    list.group = 100;
    list.count = 10;
    ASSERT_EQ(TBHotspot::Register(&list), 1);
    list.Draw();  // shows the rows
  }
  void TearDown() override { TBHotspot::ResetAll(); }
  TBBuffer buffer{64, 64, 16, true};
  SoundLog sounds;
  ControlInterface iface;
  RowList list;
};

TEST_F(ListInput, AClickOnARowSelectsItPlaysTheSoundAndRunsTheHandlerOnce) {
  ASSERT_EQ(list.rowsDrawn, 4);
  mouse(&buffer, 5, 25, kClick);
  EXPECT_EQ(list.Process(kTBInOver) & 0x300u, 0x300u);
  EXPECT_EQ(list.selection, 2);
  EXPECT_EQ(TBHotspot::Captured(), &list) << "it takes the keys";
  EXPECT_EQ(sounds.played, (std::vector<uint32_t>{3005, 3001}));
  list.Draw();
  sounds.played.clear();
  mouse(&buffer, 5, 25, kUp);
  EXPECT_EQ(list.Process(kTBInOver) & 0x300u, 0u) << "once";
  EXPECT_TRUE(sounds.played.empty()) << "the same row again";

  mouse(&buffer, 60, 60, kClick);
  list.Process(0);
  EXPECT_EQ(TBHotspot::Captured(), nullptr) << "a click outside lets go";
}

TEST_F(ListInput, KeysReachTheListWhileItHoldsTheCapture) {
  mouse(&buffer, 60, 60, kUp);
  TBInput::Frame().key = plat::vk::Down;
  list.Process(0);
  EXPECT_EQ(list.top, 0) << "not captured";
  TBHotspot::SetCaptured(&list);
  list.Process(0);
  EXPECT_EQ(list.top, 1);
}

TEST_F(ListInput, ListOperationsByIdClampAndStopAtTheLastTop) {
  EXPECT_EQ(KVListGetTop(40), 0);
  EXPECT_EQ(KVListGetTop(41), -1);
  EXPECT_TRUE(KVListSetTop(40, 30));
  EXPECT_EQ(list.top, 9);
  list.top = 7;
  EXPECT_EQ(KVListScrollDown(40), 7) << "count - rows + 1 at most";
  EXPECT_EQ(KVListScrollUp(40), 6);
  list.top = 0;
  EXPECT_EQ(KVListScrollUp(40), 0);
}

}  // namespace
