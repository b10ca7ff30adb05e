#include "shell/controls/pages/ScreenPages.h"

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

void ShowPageFrame(uint32_t id, bool open) {
  if (TBIButton* frame = TBIButton::Find(id))
    frame->currentFrame = open ? frame->lastFrame() : frame->firstFrame;
  TBHotspot::ClearFlags(kTBHotHidden | kTBHotDisabled, id, 0);
  TBHotspot::SetRedraw(1, id, 0);
}

void PageChange::ShowCurrent(const uint32_t* tabs) {
  shown = arriving = current;
  pageShown = opened = true;
  animated = 0;
  stage = 1;
  ShowPageFrame(frames[shown], true);
  KVToggleSet(tabs[shown], 1);
  showControls(shown, true);
}

bool PageChange::Step() {
  if (current == shown && stage == 1) return false;
  if (stage == 1) {
    showControls(shown, false);
    pageShown = false;
    stage = 2;
  } else if (stage == 2) {
    // The page chosen now comes in; one chosen after this waits for the
    // next change.
    arriving = current;
    ShowControl(frames[shown], false);
    ShowPageFrame(frames[arriving], false);
    stage = 3;
  } else {
    shown = arriving;
    pageShown = true;
    stage = 1;
  }
  return true;
}

uint32_t PageChange::AnimateFrame(TBHotspot* hotspot) {
  if (animated == 0 && pageShown != opened) animated = hotspot->id;
  if (animated != hotspot->id) return 0;
  TBIButton* frame = TBIButton::Find(hotspot->id);
  const int32_t target = frame == nullptr ? 0 : pageShown ? frame->lastFrame() : frame->firstFrame;
  if (frame != nullptr && frame->currentFrame != target) {
    frame->currentFrame += frame->currentFrame < target ? 1 : -1;
    frame->redraw = 1;
    return kTBResConsumed;
  }
  animated = 0;
  opened = pageShown;
  if (opened) showControls(shown, true);
  return 0;
}

}  // namespace shell
