#include "shell/controls/menus/DropMenu.h"

#include "shell/controls/buttons/KVRollovers.h"
#include "toolbox/iface/TBIButton.h"
#include "toolbox/sound/TBSoundDevice.h"

namespace {

constexpr uint32_t kHiddenDisabled = kTBHotHidden | kTBHotDisabled;

void setFlags(uint32_t id, uint32_t bits) { TBHotspot::SetFlags(bits, id, 0); }
void clearFlags(uint32_t id, uint32_t bits) { TBHotspot::ClearFlags(bits, id, 0); }

}  // namespace

void DropMenu::Init(uint32_t base) {
  baseId = base;
  wanted = 0;
  current = 0;
  for (uint8_t& shown : itemShown) shown = 1;
  setFlags(panelId(), kTBHotAlways | kHiddenDisabled);
  enabled = 1;
  ShowItems(false);
}

void DropMenu::Toggle() {
  if (!enabled) return;
  wanted = wanted ? 0 : 1;
  clearFlags(panelId(), kHiddenDisabled);
}

void DropMenu::ShowItems(bool show) {
  if (!enabled) return;
  for (int32_t i = 0; i < kItems; ++i) {
    if (!show) {
      setFlags(itemId(i), kHiddenDisabled);
    } else if (itemShown[i]) {
      clearFlags(itemId(i), kHiddenDisabled);
      TBHotspot::SetRedraw(1, itemId(i), 0);
    }
  }
}

uint32_t DropMenuProcess(DropMenu* menu, TBHotspot* hotspot, uint32_t input) {
  auto* panel = dynamic_cast<TBIButton*>(hotspot);
  if (menu == nullptr || !menu->enabled || panel == nullptr) return 0;
  if (menu->wanted != menu->current && !menu->moving) {
    if (menu->current) {
      menu->ShowItems(false);
      panel->flags |= kTBHotErase;
    } else {
      panel->flags &= ~kHiddenDisabled;
    }
    menu->moving = 1;
    TBSound::Play(DropMenu::kOpenSound);
    return kTBResConsumed;
  }
  if (menu->moving && menu->current) {
    panel->redraw = 1;
    if (panel->currentFrame <= panel->firstFrame) {
      menu->moving = 0;
      menu->current = 0;
      panel->flags = (panel->flags & ~kTBHotErase) | kHiddenDisabled;
      TBIButton::EraseBackground(panel->id);
    } else {
      --panel->currentFrame;
    }
    return kTBResConsumed;
  }
  if (menu->moving) {
    panel->redraw = 1;
    if (panel->currentFrame >= panel->lastFrame()) {
      menu->ShowItems(true);
      menu->moving = 0;
      menu->current = 1;
      clearFlags(menu->baseId, kHiddenDisabled);
    } else {
      ++panel->currentFrame;
    }
    return kTBResConsumed;
  }
  const bool clicked = KVLeftPressed();
  if (menu->current && clicked && !(input & kTBInOver)) return kTBResLogic;
  return 0;
}

namespace {

int32_t gDirection = 1;
// The rollover the mouse entered last: its over sound plays once per entry.
const TBHotspot* gEntered = nullptr;

}  // namespace

void ResetAnimatedRollovers() {
  gDirection = 1;
  gEntered = nullptr;
}

uint32_t AnimatedRolloverProcess(TBHotspot* hotspot, uint32_t input) {
  auto* b = dynamic_cast<TBIButton*>(hotspot);
  if (b == nullptr || (b->flags & kTBHotHidden)) return 0;
  const int32_t idleEnd = b->firstFrame + b->frameCount - 2;
  const bool held = TBHotspot::Captured() == b;
  uint32_t result = input;
  int32_t frame = b->currentFrame;
  if (!(input & kTBInOver)) {
    if (gEntered == b) gEntered = nullptr;
    if (held) {
      frame = idleEnd;
      if (!KVAnyButtonDown()) TBHotspot::SetCaptured(nullptr);
    } else {
      if (frame <= b->firstFrame) gDirection = 1;
      if (frame >= idleEnd) gDirection = -1;
      frame += gDirection;
      if (frame < b->firstFrame) frame = b->firstFrame;
    }
  } else if (held) {
    if (frame < b->lastFrame()) {
      ++frame;
    } else if (!KVAnyButtonDown()) {
      frame = b->firstFrame;
      b->redraw = 1;
      TBHotspot::SetCaptured(nullptr);
      result |= kTBResConsumed | kTBResLogic;
    }
  } else {
    if (!KVAnyButtonDown()) {
      frame = idleEnd;
      if (gEntered != b) TBSound::Play(kKVOverSound);
      gEntered = b;
    }
    if (KVLeftPressed()) TBHotspot::SetCaptured(b);
  }
  if (frame != b->currentFrame) {
    b->currentFrame = frame;
    b->redraw = 1;
  }
  if (TBHotspot::Captured() == b) result |= kTBResConsumed;
  return result;
}
