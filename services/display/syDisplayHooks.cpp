#include "services/display/DisplayState.h"
#include "services/display/syDisplay.h"
#include "services/frame/MainLoopHooks.h"
#include "services/input/DVMouse.h"

namespace {

bool mouseArea(MouseArea& out) {
  const DisplayState& s = displayState();
  if (!s.displaySurface) return false;
  out.originX = s.origin.x;
  out.originY = s.origin.y;
  out.width = s.displaySurface->width();
  out.height = s.displaySurface->height();
  // The Glide board is not a screen mode of its own here but a picture
  // scaled onto the desktop, whose mouse comes in the board's pixels.
  if (s.current.mode == kDisplayGlide) out.originX = out.originY = 0;
  return true;
}

}  // namespace

void syInstallDisplayHooks() {
  DisplayHooks& h = displayHooks();
  h.activateApp = syActivateApp;
  h.fitWindow = syFitWindow;
  h.surfaceExists = [] { return displayState().displaySurface != nullptr; };
  h.switchInProgress = syIsSwitchingDisplay;
  h.displayMode = [] { return static_cast<uint32_t>(syGetDisplayMode()); };
  h.setMaximized = sySetMaximized;
  h.clearMaximized = [] { displayState().maximised = false; };
  h.paintWindow = [] {
    if (DisplayDevice* device = displayState().currentDevice;
        device && displayState().displaySurface)
      device->flip();
  };
  h.reinstallPalette = [] {
    if (DisplaySurface* surface = displayState().primarySurface)
      surface->setPalette(surface->palette());
  };
  h.getCursor = syGetCursor;
  h.setCursor = sySetCursor;
  h.gfxSurface = syGetGfxSurface;
  h.resetPending = syIsDisplayResetPending;
  h.clearResetPending = [] { sySetDisplayResetPending(false); };
  h.useSimDisplayMode = [](int which) { syUseSimDisplayMode(which != 0); };
  h.setMenuMode = [](int on) { sySetMenuMode(on != 0); };
  h.lockScreen = syLockScreen;
  h.unlockScreen = syUnlockScreen;
  h.finishFrame = syFinishFrame;
  h.clearScreen = [](uint8_t colour) {
    if (DisplaySurface* surface = displayState().displaySurface) surface->fill(colour);
  };
  h.setPendingPalette = sySetPendingPalette;
  h.applyPalette = [](const MenuPalette* palette) {
    if (DisplaySurface* surface = displayState().displaySurface) surface->setPalette(palette);
  };
  h.fillRect = syFillRect;
  ioSetMouseAreaSource(mouseArea);
}
