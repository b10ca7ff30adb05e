#pragma once
// What the screens with pages share: controls shown (and enabled) or
// hidden (and disabled) together, and the page change. A page change takes
// three frames of the screen's step (the old page's controls go, then the
// page frames change places, then the new page stands) while the page
// frames animate between them: the old frame closes before the frames
// change places, and the new one opens before its page's controls come.

#include <cstdint>

class TBHotspot;

namespace shell {

void ShowControl(uint32_t id, bool on);
void EnableControl(uint32_t id, bool on);
// A page frame shown standing open (its last frame) or closed (its first),
// drawn enabled, or its art would show stippled.
void ShowPageFrame(uint32_t id, bool open);

struct PageChange {
  using ShowPage = void (*)(int32_t page, bool on);
  const uint32_t* frames = nullptr;  // the page frames' ids, by page
  ShowPage showControls = nullptr;
  int32_t current = 0, shown = 0, stage = 1;
  bool pageShown = false;  // the shown page stands: its frame opens or is open
  bool opened = true;      // whether the frames' last animation opened one
  uint32_t animated = 0;   // the page frame animating, 0 when none
  int32_t arriving = 0;    // the page whose frame came in at the swap

  // Shows the current page at once: its frame open, its tab on, its controls.
  void ShowCurrent(const uint32_t* tabs);
  // One stage of a pending change, run by the screen's step every frame;
  // true while one is pending.
  bool Step();
  // The page frames' process: a frame closes (a frame of its art a call)
  // once its page has gone and opens once its page stands, then shows the
  // page's controls. It takes the input while it animates, so the screen's
  // step, which comes after the frames, waits for it.
  uint32_t AnimateFrame(TBHotspot* frame);
  // Whether a page's controls are up: the page shown and its frame open.
  bool ControlsShown(int32_t page) const {
    return shown == page && pageShown && opened && animated == 0 && stage == 1;
  }
};

}  // namespace shell
