#pragma once
// The Fly Now screen's parts, shared by its files: the pages, the drop-down
// lists and the values of the Fly Now block.

#include <cstdint>
#include <vector>

#include "shell/controls/lists/KVDropList.h"
#include "shell/flynowscreen/FlyNowIds.h"
#include "toolbox/hotspots/TBHotspot.h"

namespace flynow {
class CampFlyNow;
}

namespace shell::fly_now {

inline constexpr int32_t kDropLists = 7;

struct ScreenState {
  int32_t openPage = kNoPage, requestedPage = kNoPage;
  int32_t arriving = kNoPage;  // the page whose background came in at the swap
  // Where the panel slides to: open while a page is, or on its way.
  bool panelOpen = false, changing = false;
  bool panelSettled = true;  // the panel rests where it slid to
  int32_t stage = 1;
  KVDropList lists[kDropLists];
  std::vector<uint32_t> covered[kDropLists];  // what an open list hides
  uint32_t animating = 0;                     // bit i: kAnimatedButtons[i] runs
};
ScreenState& State();

void ShowControl(uint32_t id);
void HideControl(uint32_t id);
bool IsShown(uint32_t id);

// Pages.
void RequestPage(int32_t page);
void PageStep();
void ClosePages();  // at once, for leaving the screen
void ShowPageControls(int32_t page);
void HidePageControls(int32_t page);
void ShowMissionControls(bool dogfight);
void ShowSpawnControls();
// The picture behind the screen runs a pending page change, a step a frame.
uint32_t PageChangeProcess(TBHotspot* picture, uint32_t events);
// The panel that stands for no page slides a frame of its art a frame
// towards open or closed.
uint32_t PanelSlideProcess(TBHotspot* panel, uint32_t events);
bool PanelSliding();
uint32_t AnimatedButtonProcess(TBHotspot* button, uint32_t events);
void StartAnimation(uint32_t id);

// Whether an id belongs to one of the drop-down lists (toggle excluded).
bool InDropList(uint32_t id);
void InitDropLists();
void CloseDropLists();
void FillLists(flynow::CampFlyNow& campaign);
// The list controls' events: true when the id was one of them.
bool HandleListEvent(uint32_t id, flynow::CampFlyNow& campaign);

// The block's values in the fields, toggles and summary texts.
void ShowValues(flynow::CampFlyNow& campaign);
void ShowSummary(flynow::CampFlyNow& campaign);
// Number fields, their arrows and the flag toggles: true when handled.
bool HandleValueEvent(uint32_t id, flynow::CampFlyNow& campaign);

}  // namespace shell::fly_now
