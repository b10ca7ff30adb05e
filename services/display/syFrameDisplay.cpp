#include "services/display/syFrameDisplay.h"

#include "services/display/DisplayState.h"
#include "services/display/syDisplay.h"
#include "services/input/DVMouse.h"

namespace {

// The mouse is measured on the display surface.
class DisplayMouseArea final : public MouseAreaSource {
 public:
  bool mouseArea(MouseArea& out) override {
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
};

}  // namespace

void SyFrameDisplay::activateApp(bool active) { syActivateApp(active); }
void SyFrameDisplay::fitWindow() { syFitWindow(); }
bool SyFrameDisplay::surfaceExists() { return displayState().displaySurface != nullptr; }
bool SyFrameDisplay::switchInProgress() { return syIsSwitchingDisplay(); }
uint32_t SyFrameDisplay::displayMode() { return static_cast<uint32_t>(syGetDisplayMode()); }
void SyFrameDisplay::setMaximized() { sySetMaximized(); }
void SyFrameDisplay::clearMaximized() { displayState().maximised = false; }

void SyFrameDisplay::paintWindow() {
  if (DisplayDevice* device = displayState().currentDevice; device && displayState().displaySurface)
    device->flip();
}

void SyFrameDisplay::reinstallPalette() {
  if (DisplaySurface* surface = displayState().primarySurface)
    surface->setPalette(surface->palette());
}

int SyFrameDisplay::getCursor() { return syGetCursor(); }
void SyFrameDisplay::setCursor(int kind) { sySetCursor(kind); }
bool SyFrameDisplay::resetPending() { return syIsDisplayResetPending(); }
void SyFrameDisplay::clearResetPending() { sySetDisplayResetPending(false); }
void SyFrameDisplay::useSimDisplayMode(bool simulation) { syUseSimDisplayMode(simulation); }
void SyFrameDisplay::setMenuMode(bool on) { sySetMenuMode(on); }
void SyFrameDisplay::lockScreen() { syLockScreen(); }
void SyFrameDisplay::unlockScreen() { syUnlockScreen(); }
void SyFrameDisplay::finishFrame() { syFinishFrame(); }

void SyFrameDisplay::clearScreen(uint8_t colour) {
  if (DisplaySurface* surface = displayState().displaySurface) surface->fill(colour);
}

void SyFrameDisplay::fillRect(const RectI& rect, uint8_t colour) { syFillRect(rect, colour); }
void SyFrameDisplay::setPendingPalette(const MenuPalette* palette) { sySetPendingPalette(palette); }

void SyFrameDisplay::applyPalette(const MenuPalette* palette) {
  if (DisplaySurface* surface = displayState().displaySurface) surface->setPalette(palette);
}

GFXSurface* SyFrameDisplay::gfxSurface() { return syGetGfxSurface(); }

void syInstallFrameDisplay() {
  static SyFrameDisplay display;
  static DisplayMouseArea mouse;
  setFrameDisplay(&display);
  ioSetMouseAreaSource(&mouse);
}
