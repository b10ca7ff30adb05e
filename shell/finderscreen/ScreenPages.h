#pragma once
// What the multiplayer screens share: controls shown (and enabled) or
// hidden (and disabled) together, page frames that are only drawn, and the
// page change in three frames: the old page's controls go, then the frames
// change places, then the new page's controls come.

#include <cstdint>

class TBHotspot;

namespace shell {

void ShowControl(uint32_t id, bool on);
void EnableControl(uint32_t id, bool on);
// A page frame shows which page is up; drawn enabled, or its art would
// show stippled.
void ShowPageFrame(uint32_t id, bool on);
// The process of what is only drawn (pictures, page frames): the input goes
// on to the controls over it.
uint32_t DrawnOnlyProcess(TBHotspot* hotspot, uint32_t input);

struct PageChange {
  using ShowPage = void (*)(int32_t page, bool on);
  const uint32_t* frames = nullptr;  // the page frames' ids, by page
  ShowPage showControls = nullptr;
  int32_t current = 0, shown = 0, stage = 1;

  // Shows the current page at once: its frame, its tab on, its controls.
  void ShowCurrent(const uint32_t* tabs);
  // One stage of a pending change; true while one is pending.
  bool Step();
};

}  // namespace shell
