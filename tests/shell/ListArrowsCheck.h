#pragma once
// A list's arrows as their clicks reach the screen's handler: the list is
// filled past its page and `open` (when given) shows it with its arrows, as
// a list that scrolls has them; then down moves its top one row and its
// thumb (0 for none) down with it, and up brings both back.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "shell/controls/buttons/KVScrollers.h"
#include "shell/controls/lists/KelvaroListBox.h"
#include "shell/controls/lists/KelvaroStringList.h"
#include "toolbox/hotspots/TBHotspot.h"

namespace shelltest {

inline void expectArrowsScroll(uint32_t (*handler)(uint32_t, uint32_t), uint32_t list, uint32_t up,
                               uint32_t down, uint32_t thumb,
                               const std::function<void()>& open = nullptr) {
  KelvaroStringList* rows = KVAsStringList(list);
  ASSERT_NE(rows, nullptr) << list;
  while (rows->count <= rows->rowsPerPage + 1) rows->AddString("a row", 0);
  if (open) {
    open();
    for (uint32_t arrow : {up, down})
      ASSERT_FALSE(TBHotspot::GetFlags(arrow, 0) & kTBHotHidden) << "list " << list << " scrolls";
  }
  KVListSetTop(list, 0);
  KVThumbSync(thumb);
  const auto* bar =
      thumb != 0 ? dynamic_cast<const KVScrollThumb*>(TBHotspot::Find(thumb, 0)) : nullptr;
  ASSERT_EQ(bar == nullptr, thumb == 0) << "thumb " << thumb;
  const int32_t atTop = bar != nullptr ? bar->targetY : 0;
  handler(down, 0);
  EXPECT_EQ(KVListGetTop(list), 1) << "list " << list << ", arrow " << down;
  if (bar != nullptr) {
    EXPECT_GT(bar->targetY, atTop) << "thumb " << thumb << " of list " << list;
  }
  handler(up, 0);
  EXPECT_EQ(KVListGetTop(list), 0) << "list " << list << ", arrow " << up;
  if (bar != nullptr) {
    EXPECT_EQ(bar->targetY, atTop) << "thumb " << thumb << " of list " << list;
  }
}

}  // namespace shelltest
