#pragma once
// The pull-down menu of a screen: a panel button whose animation unrolls
// over several frames, then up to ten items. Its ids are consecutive: the
// opening control, the panel and the ten items. The screen installs a
// process function on the panel that calls DropMenuProcess with its menu.
// Also the animated rollover: a button that idles back and forth through
// its frames and plays a press animation before it acts.

#include <cstdint>

class TBHotspot;

struct DropMenu {
  static constexpr int32_t kItems = 10;
  static constexpr int32_t kOpenSound = 3012;

  uint8_t wanted = 0;
  int32_t current = 0;
  int32_t enabled = 0;
  uint8_t itemShown[kItems] = {};
  uint32_t baseId = 0;
  int32_t moving = 0;

  void Init(uint32_t base);
  void Toggle();
  void ShowItems(bool show);
  uint32_t panelId() const { return baseId + 1; }
  uint32_t itemId(int32_t i) const { return baseId + 2 + uint32_t(i); }
};

uint32_t DropMenuProcess(DropMenu* menu, TBHotspot* button, uint32_t input);

// The process function of an animated rollover button.
uint32_t AnimatedRolloverProcess(TBHotspot* button, uint32_t input);
// The idle direction shared by every animated rollover, back to +1 (a
// screen's load).
void ResetAnimatedRollovers();
