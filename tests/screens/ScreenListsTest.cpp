// The shipped screens' lists as a user sees them: each list shows whole
// rows (a list draws a row while the rows above it leave room, so a height
// between rows cuts the last one in two), and Fly Now's drop-down lists open
// within the page they belong to.
#include <cstdint>
#include <string>
#include <vector>

#include "shell/controls/lists/KelvaroStringList.h"
#include "shell/flynowscreen/FlyNowIds.h"
#include "shell/screens/ProgInterface.h"
#include "shell/screens/Screens.h"
#include "tests/screens/ScreenFixture.h"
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

TEST_F(ScreenLists, FlyNowsDropListsOpenWithinTheirPage) {
  struct Case {
    uint32_t tab, toggle, list;
  };
  openFlyNow();
  for (Case c : {Case{20001, 20021, 20023}, Case{20002, 20040, 20042}, Case{20003, 20060, 20062},
                 Case{20004, 20080, 20082}, Case{20005, 20098, 20100}, Case{20005, 20106, 20108},
                 Case{20005, 20114, 20116}}) {
    if (c.tab != uint32_t(shell::FlyNowOpenPage() + 20001)) {
      FlyNowHandler(c.tab, 0);
      for (int pass = 0; pass < 40 && shell::FlyNowPageChanging(); ++pass) TBHotspot::ProcessAll(0);
    }
    if (c.tab == 20002) FlyNowHandler(shell::fly_now::kMissions, 0);
    const std::vector<uint16_t> closed = outsideThePage(*screen);
    FlyNowHandler(c.toggle, 0);
    ASSERT_TRUE(shown(c.list)) << c.list;
    EXPECT_EQ(outsideThePage(*screen), closed) << "list " << c.list;
    FlyNowHandler(c.toggle, 0);
    EXPECT_FALSE(shown(c.list)) << c.list;
  }
}

}  // namespace
