#pragma once
// Push buttons: the default (1), animating (2), auto-repeat (5) and rollover
// (6) types, which differ in how they play their sequence against the mouse.

#include "toolbox/iface/TBIButton.h"

class TBIPushButton : public TBIButton {
 public:
  // Types 2 and 6 are processed every frame.
  TBIPushButton(TBInterface* owner, uint16_t type, TBFile* stream);
  uint32_t Process(uint32_t input) override;
  // The page for an interface editor: its type (TBButtonPages.cpp).
  int32_t GetPropertyPage(TBPropertyPage* page) override;

  // Set when the captured push button is released with the mouse over it.
  static bool releasedOver;

 private:
  uint32_t ProcessDefault(uint32_t input);
  uint32_t ProcessAnimating(uint32_t input);
  uint32_t ProcessAutoRepeat(uint32_t input);
  uint32_t ProcessRollover(uint32_t input);
  void Show(int32_t frame);
};
