#pragma once
// The display as the main loop, the window procedure and the rooms see it.
// The display layer sits above the frame: it implements this interface as
// `SyFrameDisplay` (services/display/syFrameDisplay.h) and installs it when
// it starts. Until then, and after `setFrameDisplay(nullptr)`, the answers
// are these defaults: nothing is drawn, no display surface exists and the
// window is windowed.

#include "Core/code/Rect.h"

#include <cstdint>

struct MenuPalette;
class GFXSurface;

class FrameDisplay {
 public:
  static constexpr uint32_t kWindowedMode = 1;  // displayMode(): the game in a window
  static constexpr int kArrowCursor = 2;
  static constexpr int kBusyCursor = 4;

  virtual ~FrameDisplay() = default;

  virtual void activateApp(bool /*active*/) {}       // the program is (de)activated
  virtual void fitWindow() {}                        // fit the window to the display mode
  virtual bool surfaceExists() { return false; }     // a display surface exists
  virtual bool switchInProgress() { return false; }  // a display-mode switch is under way
  virtual uint32_t displayMode() { return kWindowedMode; }
  virtual void setMaximized() {}                 // the maximise command was given
  virtual void clearMaximized() {}               // the restore command was given
  virtual void paintWindow() {}                  // windowed: copy the surface's image to the window
  virtual void reinstallPalette() {}             // windowed: install the surface's palette again
  virtual int getCursor() { return 0; }          // the cursor kind selected
  virtual void setCursor(int /*kind*/) {}        // select a cursor kind
  virtual bool resetPending() { return false; }  // a display reset waits
  virtual void clearResetPending() {}
  virtual void useSimDisplayMode(bool /*simulation*/) {}  // false: the menu display
  virtual void setMenuMode(bool /*on*/) {}                // 2-D menu drawing is active
  virtual void lockScreen() {}
  virtual void unlockScreen() {}
  virtual void finishFrame() {}
  virtual void clearScreen(uint8_t /*colour*/) {}
  virtual void fillRect(const RectI& /*rect*/, uint8_t /*colour*/) {}  // corners inclusive
  // Installed at the next finished frame.
  virtual void setPendingPalette(const MenuPalette* /*palette*/) {}
  virtual void applyPalette(const MenuPalette* /*palette*/) {}  // installed now
  // The graphics surface behind the display surface; none by default.
  virtual GFXSurface* gfxSurface() { return nullptr; }
};

// The installed display, or the defaults when none is.
FrameDisplay& frameDisplay();
// Not owned; nullptr puts the defaults back.
void setFrameDisplay(FrameDisplay* display);
