#pragma once
// A drop-down list: six controls of consecutive ids, the opening button
// (base), the list (base + 1), its two scroll arrows (base + 2, base + 3),
// base + 4 and the scroll thumb (base + 5), opened under the button.

#include <cstdint>

struct KVDropList {
  uint32_t baseId = 0;
  uint8_t enabled = 0;

  void Init(uint32_t base);
  bool IsOpen() const;
  void Toggle();
  // An arrow of this list (base + 2 up, base + 3 down) scrolls it one row
  // and moves its thumb; false for any other control.
  bool ScrollByArrow(uint32_t id) const;
};
