#include "shell/finderscreen/ScreenPages.h"

#include "shell/controls/buttons/KVRollovers.h"
#include "toolbox/iface/TBIButton.h"

namespace shell {

void ShowControl(uint32_t id, bool on) {
  if (on) {
    TBHotspot::ClearFlags(kTBHotHidden | kTBHotDisabled, id, 0);
    TBHotspot::SetRedraw(1, id, 0);
    return;
  }
  // What the control's art covered shows again once it is hidden; a control
  // without art of its own has nothing to take away.
  const TBIButton* button = TBIButton::Find(id);
  if (button != nullptr && button->drawnFrame != -1 && !(button->flags & kTBHotHidden))
    TBIButton::EraseBackground(id);
  TBHotspot::SetFlags(kTBHotHidden | kTBHotDisabled, id, 0);
}

void EnableControl(uint32_t id, bool on) {
  if (on)
    TBHotspot::ClearFlags(kTBHotDisabled, id, 0);
  else
    TBHotspot::SetFlags(kTBHotDisabled, id, 0);
}

void ShowPageFrame(uint32_t id, bool on) {
  if (on) {
    // The frame stands open: its last frame.
    if (TBIButton* frame = TBIButton::Find(id)) frame->currentFrame = frame->lastFrame();
    TBHotspot::ClearFlags(kTBHotHidden | kTBHotDisabled, id, 0);
    TBHotspot::SetRedraw(1, id, 0);
  } else {
    TBHotspot::SetFlags(kTBHotHidden, id, 0);
  }
}

uint32_t DrawnOnlyProcess(TBHotspot*, uint32_t) { return 0; }

void PageChange::ShowCurrent(const uint32_t* tabs) {
  shown = current;
  ShowPageFrame(frames[shown], true);
  KVToggleSet(tabs[shown], 1);
  showControls(shown, true);
}

bool PageChange::Step() {
  if (current == shown) return false;
  if (stage == 1) {
    showControls(shown, false);
    stage = 2;
  } else if (stage == 2) {
    ShowPageFrame(frames[shown], false);
    ShowPageFrame(frames[current], true);
    stage = 3;
  } else {
    shown = current;
    showControls(shown, true);
    stage = 1;
  }
  return true;
}

}  // namespace shell
