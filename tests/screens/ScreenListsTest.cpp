// The shipped screens' lists as a user sees them: each list shows whole
// rows (a list draws a row while the rows above it leave room, so a height
// between rows cuts the last one in two), and Fly Now's drop-down lists open
// within the page they belong to, and every list's arrows scroll it.
#include <cstdint>
#include <string>
#include <vector>

#include "shell/controls/lists/KelvaroStringList.h"
#include "shell/flynowscreen/FlyNowIds.h"
#include "shell/pilotdata/PilotDataIds.h"
#include "shell/pilotdata/PilotDataScreen.h"
#include "shell/screens/ProgInterface.h"
#include "shell/screens/Screens.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/shell/ListArrowsCheck.h"
#include "toolbox/iface/TBIButton.h"
#include "toolbox/text/TBTextControl.h"

namespace {

using screentest::shown;
using shell::FlyNowHandler;

class ScreenLists : public screentest::ScreenTest {};

TEST_F(ScreenLists, EveryListShowsWholeRows) {
  for (const char* file :
       {"FlyNow.tbi", "Controls.tbi", "Graphics.tbi", "PilotData.tbi", "SelectPAP.tbi"}) {
    ASSERT_EQ(shell::LoadScreen(file, nullptr, nullptr, nullptr), 0) << file;
    shell::ProgInterface* iface = shell::CurrentScreen();
    ASSERT_NE(iface, nullptr) << file;
    int lists = 0;
    for (TBHotspot* h = TBHotspot::Find(0, iface->id()); h != nullptr && h->group == iface->id();
         h = h->next()) {
      KelvaroStringList* list = KVAsStringList(h->id);
      if (list == nullptr || list->renderer() == nullptr) continue;
      ++lists;
      const int32_t row = list->renderer()->TextHeight("TEST123");
      ASSERT_GT(row, 0) << file << " " << h->id;
      EXPECT_EQ(list->height % row, 0)
          << file << ": list " << h->id << " is " << list->height << " high, rows of " << row;
    }
    EXPECT_GT(lists, 0) << file;
  }
  shell::LoadScreen(nullptr, nullptr, nullptr, nullptr);
}

// What lies outside the page area (the tabs, the summary, the buttons).
std::vector<uint16_t> outsideThePage(TBWinBuffer& screen) {
  TBHotspot::DrawAll(0, 0);
  std::vector<uint16_t> pixels;
  for (int y = 0; y < 600; ++y) {
    const auto* row = reinterpret_cast<const uint16_t*>(screen.pixels() + y * screen.stride());
    for (int x = 0; x < 800; ++x)
      if (x < 190 || x >= 780 || y < 90 || y >= 470) pixels.push_back(row[x]);
  }
  return pixels;
}

// Fly Now's drop-down lists: the page's tab, the list's toggle and the list.
struct FlyNowDrop {
  uint32_t tab, toggle, list;
};
constexpr FlyNowDrop kFlyNowDrops[] = {
    {20001, 20021, 20023}, {20002, 20040, 20042}, {20003, 20060, 20062}, {20004, 20080, 20082},
    {20005, 20098, 20100}, {20005, 20106, 20108}, {20005, 20114, 20116}};

// Turns to the drop's page (the missions list is shown by its own button).
void turnTo(const FlyNowDrop& c) {
  if (c.tab != uint32_t(shell::FlyNowOpenPage() + 20001)) {
    FlyNowHandler(c.tab, 0);
    for (int pass = 0; pass < 40 && shell::FlyNowPageChanging(); ++pass) TBHotspot::ProcessAll(0);
  }
  if (c.tab == 20002) FlyNowHandler(shell::fly_now::kMissions, 0);
}

TEST_F(ScreenLists, FlyNowsDropListsOpenWithinTheirPage) {
  openFlyNow();
  for (const FlyNowDrop& c : kFlyNowDrops) {
    turnTo(c);
    const std::vector<uint16_t> closed = outsideThePage(*screen);
    FlyNowHandler(c.toggle, 0);
    ASSERT_TRUE(shown(c.list)) << c.list;
    EXPECT_EQ(outsideThePage(*screen), closed) << "list " << c.list;
    FlyNowHandler(c.toggle, 0);
    EXPECT_FALSE(shown(c.list)) << c.list;
  }
}

TEST_F(ScreenLists, FlyNowsDropListsScrollByTheirArrows) {
  openFlyNow();
  for (const FlyNowDrop& c : kFlyNowDrops) {
    turnTo(c);
    shelltest::expectArrowsScroll(FlyNowHandler, c.list, c.list + 1, c.list + 2, c.list + 4,
                                  [&] { FlyNowHandler(c.toggle, 0); });
    FlyNowHandler(c.toggle, 0);
  }
}

TEST_F(ScreenLists, PilotDatasSoundListAndOtherPagesListScrollByTheirArrows) {
  using namespace shell::pilot_data;
  openFlyNow();
  shell::OpenPilotData(*campaign, false);
  ASSERT_EQ(shell::CurrentScreenNumber(), shell::screen::kPilotData);
  shelltest::expectArrowsScroll(shell::PilotDataHandler, kSoundList, kSoundList + 1, kSoundList + 2,
                                kSoundList + 4, [] { shell::PilotDataHandler(kSoundOpen, 0); });
  shell::PilotDataHandler(kSoundOpen, 0);
  shelltest::expectArrowsScroll(shell::PilotDataHandler, kOtherList, kOtherUp, kOtherDown, 0, [] {
    for (uint32_t id : {kOtherList, kOtherUp, kOtherDown})
      TBHotspot::ClearFlags(kTBHotHidden, id, 0);
  });
}

}  // namespace
