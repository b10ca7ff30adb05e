// The Fly Now screen's pages: one open at a time, changed over three frames
// (the old page's controls go, the backgrounds swap, the new page's come),
// the panel that stands for no page sliding open or closed on the way.
#include "shell/controls/buttons/KVRollovers.h"
#include "shell/flynow/CampFlyNow.h"
#include "shell/flynowscreen/FlyNowCampaign.h"
#include "shell/flynowscreen/FlyNowParts.h"
#include "toolbox/iface/TBIButton.h"
#include "toolbox/input/TBInput.h"
#include "toolbox/sound/TBSoundDevice.h"

namespace shell::fly_now {

namespace {

constexpr uint32_t kHiddenDisabled = kTBHotHidden | kTBHotDisabled;
constexpr int32_t kSlideSound = 3007;

bool validPage(int32_t page) { return page >= 0 && page < kPages; }

// The panel standing open (its last frame) or closed (its first).
void showPanel(bool open) {
  if (TBIButton* panel = TBIButton::Find(kPanel))
    panel->currentFrame = open ? panel->lastFrame() : panel->firstFrame;
  ShowControl(kPanel);
}

// The slide's sound starts as the panel sets off either way.
void slidePanel(bool open) {
  ScreenState& s = State();
  if (s.panelOpen == open) return;
  s.panelOpen = open;
  s.panelSettled = false;
  KVPlaySound(kSlideSound);
}

bool dogfightOn() {
  flynow::CampFlyNow* c = FlyNowCampaign();
  return c != nullptr && c->TestFlag(FlyNowDogfight);
}

}  // namespace

ScreenState& State() {
  static ScreenState s;
  return s;
}

void ShowControl(uint32_t id) {
  TBHotspot::ClearFlags(kHiddenDisabled, id, 0);
  TBHotspot::SetRedraw(1, id, 0);
}

void HideControl(uint32_t id) {
  if (TBHotspot::Find(id, 0) == nullptr) return;
  if (!(TBHotspot::GetFlags(id, 0) & kTBHotHidden)) TBIButton::EraseBackground(id);
  TBHotspot::SetFlags(kHiddenDisabled, id, 0);
}

bool IsShown(uint32_t id) {
  return TBHotspot::Find(id, 0) != nullptr && !(TBHotspot::GetFlags(id, 0) & kTBHotHidden);
}

void ShowMissionControls(bool dogfight) {
  if (State().openPage != 1) return;
  for (uint32_t id = kFirstMissionControl; id <= kLastMissionControl; ++id) {
    if (InDropList(id)) continue;
    dogfight ? HideControl(id) : ShowControl(id);
  }
  if (dogfight) CloseDropLists();
  for (uint32_t id = kFirstDogfightControl; id <= kLastDogfightControl; ++id)
    dogfight ? ShowControl(id) : HideControl(id);
  if (dogfight) ShowSpawnControls();
}

void ShowSpawnControls() {
  if (State().openPage != 1 || !dogfightOn()) return;
  flynow::CampFlyNow* c = FlyNowCampaign();
  const bool timed = c != nullptr && c->TestFlag(FlyNowTimedSpawns);
  for (uint32_t id = kFirstSpawnControl; id <= kLastSpawnControl; ++id)
    timed ? ShowControl(id) : HideControl(id);
}

void ShowPageControls(int32_t page) {
  if (!validPage(page)) return;
  const Page& p = kPageTable[page];
  for (uint32_t id = p.firstControl; id <= p.lastControl; ++id)
    if (!InDropList(id)) ShowControl(id);
  if (page == 1) ShowMissionControls(dogfightOn());
}

void HidePageControls(int32_t page) {
  if (!validPage(page)) return;
  const Page& p = kPageTable[page];
  for (uint32_t id = p.firstControl; id <= p.lastControl; ++id) HideControl(id);
}

void RequestPage(int32_t page) {
  ScreenState& s = State();
  const int32_t from = s.changing ? s.requestedPage : s.openPage;
  const int32_t to = page == from ? kNoPage : page;
  if (validPage(from)) KVToggleSet(kPageTable[from].tab, 0);
  if (validPage(to)) KVToggleSet(kPageTable[to].tab, 1);
  s.requestedPage = to;
  s.changing = s.requestedPage != s.openPage || s.changing;
}

// From no page the panel slides open before the page's background stands;
// to no page it stands open where the background was and slides closed.
void PageStep() {
  ScreenState& s = State();
  if (!s.changing) return;
  switch (s.stage) {
    case 1:
      CloseDropLists();
      HidePageControls(s.openPage);
      s.stage = 2;
      break;
    case 2: {
      // The page chosen now comes in; one chosen later waits for the next change.
      const int32_t to = s.requestedPage;
      if (validPage(to) && !validPage(s.openPage)) {
        slidePanel(true);
        if (PanelSliding()) break;
        HideControl(kPanel);
      } else if (validPage(s.openPage)) {
        HideControl(kPageTable[s.openPage].background);
        if (!validPage(to)) showPanel(true);
      }
      if (validPage(to))
        ShowControl(kPageTable[to].background);
      else
        slidePanel(false);
      s.arriving = to;
      s.stage = 3;
      break;
    }
    default:
      if (!validPage(s.arriving) && PanelSliding()) break;
      s.openPage = s.arriving;
      ShowPageControls(s.openPage);
      s.stage = 1;
      s.changing = s.requestedPage != s.openPage;
      break;
  }
}

bool PanelSliding() { return IsShown(kPanel) && !State().panelSettled; }

// The panel settles a frame after its last step, so that frame is drawn
// before the page change goes on.
uint32_t PanelSlideProcess(TBHotspot* hotspot, uint32_t events) {
  ScreenState& s = State();
  TBIButton* panel = TBIButton::Find(hotspot->id);
  const int32_t target = panel == nullptr ? 0
                         : s.panelOpen    ? panel->lastFrame()
                                          : panel->firstFrame;
  if (panel == nullptr || panel->currentFrame == target) {
    s.panelSettled = true;
    return events & ~kTBResLogic;
  }
  panel->currentFrame += panel->currentFrame < target ? 1 : -1;
  panel->redraw = 1;
  if (!s.panelOpen && panel->currentFrame == target) TBSound::Stop(kSlideSound);
  return events & ~kTBResLogic;
}

void ClosePages() {
  ScreenState& s = State();
  CloseDropLists();
  for (int32_t page = 0; page < kPages; ++page) {
    HidePageControls(page);
    HideControl(kPageTable[page].background);
    KVToggleSet(kPageTable[page].tab, 0);
  }
  s.openPage = s.requestedPage = s.arriving = kNoPage;
  s.changing = false;
  s.stage = 1;
  s.panelOpen = false;
  s.panelSettled = true;
  if (TBIButton* panel = TBIButton::Find(kPanel)) panel->currentFrame = panel->firstFrame;
}

uint32_t PageChangeProcess(TBHotspot*, uint32_t events) {
  PageStep();
  return events & ~kTBResLogic;
}

void StartAnimation(uint32_t id) {
  for (size_t i = 0; i < std::size(kAnimatedButtons); ++i) {
    if (kAnimatedButtons[i] != id) continue;
    auto* button = static_cast<TBIButton*>(TBHotspot::Find(id, 0));
    if (button == nullptr || button->frameCount < 2) return;
    State().animating |= 1u << i;
    button->currentFrame = button->firstFrame;
    button->redraw = 1;
  }
}

// An animated button plays its frames once through and rests on the first.
uint32_t AnimatedButtonProcess(TBHotspot* hotspot, uint32_t events) {
  auto* button = static_cast<TBIButton*>(hotspot);
  uint32_t result = events;
  if ((events & kTBInOver) && KVLeftPressed()) result |= kTBResConsumed | kTBResLogic;
  for (size_t i = 0; i < std::size(kAnimatedButtons); ++i) {
    if (kAnimatedButtons[i] != button->id || !(State().animating & (1u << i))) continue;
    if (button->currentFrame < button->lastFrame()) {
      ++button->currentFrame;
    } else {
      button->currentFrame = button->firstFrame;
      State().animating &= ~(1u << i);
    }
    button->redraw = 1;
  }
  return result;
}

}  // namespace shell::fly_now
