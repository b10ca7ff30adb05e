#pragma once
// The display layer's answers to the frame (services/frame/FrameDisplay.h):
// the window procedure's and the main loop's display calls and the rooms'
// drawing, on the display state of this layer.

#include "services/frame/FrameDisplay.h"

class SyFrameDisplay final : public FrameDisplay {
 public:
  void activateApp(bool active) override;
  void fitWindow() override;
  bool surfaceExists() override;
  bool switchInProgress() override;
  uint32_t displayMode() override;
  void setMaximized() override;
  void clearMaximized() override;
  void paintWindow() override;
  void reinstallPalette() override;
  int getCursor() override;
  void setCursor(int kind) override;
  bool resetPending() override;
  void clearResetPending() override;
  void useSimDisplayMode(bool simulation) override;
  void setMenuMode(bool on) override;
  void lockScreen() override;
  void unlockScreen() override;
  void finishFrame() override;
  void clearScreen(uint8_t colour) override;
  void fillRect(const RectI& rect, uint8_t colour) override;
  void setPendingPalette(const MenuPalette* palette) override;
  void applyPalette(const MenuPalette* palette) override;
  GFXSurface* gfxSurface() override;
};

// Installs the display layer as the frame's display and gives the mouse its
// area.
void syInstallFrameDisplay();
