#include "shell/controls/lists/KVDropList.h"

#include "shell/controls/buttons/KVScrollers.h"
#include "shell/controls/lists/KelvaroListBox.h"
#include "toolbox/iface/TBIButton.h"

namespace {

constexpr uint32_t kHiddenDisabled = kTBHotHidden | kTBHotDisabled;
constexpr uint32_t kList = 1, kUp = 2, kDown = 3, kThumb = 5;

void show(uint32_t id) {
  TBHotspot::ClearFlags(kHiddenDisabled, id, 0);
  TBHotspot::SetRedraw(1, id, 0);
}

}  // namespace

void KVDropList::Init(uint32_t base) {
  baseId = base;
  KVThumbLink(base + kThumb, base + kList);
  enabled = 1;
}

bool KVDropList::IsOpen() const {
  return enabled && !(TBHotspot::GetFlags(baseId, 0) & kTBHotDisabled);
}

void KVDropList::Toggle() {
  if (!enabled) return;
  if (IsOpen()) {
    if (TBHotspot::Captured() != nullptr) TBHotspot::SetCaptured(nullptr);
    for (uint32_t id = baseId; id <= baseId + kThumb; ++id)
      TBHotspot::SetFlags(kHiddenDisabled, id, 0);
    TBIButton::EraseBackground(baseId);
    return;
  }
  show(baseId);
  KelvaroListBox* list = KVAsList(baseId + kList);
  TBHotspot::ClearFlags(kHiddenDisabled, baseId + kList, 0);
  if (list == nullptr) return;
  list->previousSelection = list->selection;
  if (list->count > list->rowsPerPage) {
    show(baseId + kUp);
    show(baseId + kDown);
    show(baseId + kThumb);
    list->top = list->selection < list->lastTop() ? list->selection : list->lastTop();
    if (list->top < 0) list->top = 0;
    KVThumbSync(baseId + kThumb);
  } else {
    list->top = 0;
  }
  TBHotspot::SetCapture(list->id);
  list->redraw = 1;
}

bool KVDropList::ScrollByArrow(uint32_t id) const {
  if (!enabled || (id != baseId + kUp && id != baseId + kDown)) return false;
  id == baseId + kUp ? KVListScrollUp(baseId + kList) : KVListScrollDown(baseId + kList);
  KVThumbSync(baseId + kThumb);
  return true;
}
