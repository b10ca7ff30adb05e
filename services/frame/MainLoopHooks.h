#pragma once
// What the main loop, the window procedure and the rooms call in parts of
// the program that come later: the display layer, the in-flight developer
// dialog and the multiplayer game data. Each part fills its entries when it
// starts; an entry left empty does nothing (and a question answers no). The
// timed resource cache's purge is filled from the start; tests may replace it.

#include "Core/code/Rect.h"
#include "platform/MessageQueue.h"

#include <cstdint>
#include <string>

struct MenuPalette;
class GFXSurface;

struct DisplayHooks {
  void (*activateApp)(bool active) = nullptr;  // the program is (de)activated
  void (*fitWindow)() = nullptr;               // fit the window to the display mode
  bool (*surfaceExists)() = nullptr;           // a display surface exists
  bool (*switchInProgress)() = nullptr;        // a display-mode switch is under way
  uint32_t (*displayMode)() = nullptr;         // 1: windowed
  void (*setMaximized)() = nullptr;            // the maximise command was given
  void (*clearMaximized)() = nullptr;          // the restore command was given
  void (*paintWindow)() = nullptr;             // windowed: copy the surface's image to the window
  void (*reinstallPalette)() = nullptr;        // windowed: install the surface's palette again
  int (*getCursor)() = nullptr;                // the cursor kind selected
  void (*setCursor)(int kind) = nullptr;       // select a cursor kind (2 arrow, 4 busy)
  bool (*resetPending)() = nullptr;            // a display reset waits
  void (*clearResetPending)() = nullptr;
  void (*useSimDisplayMode)(int which) = nullptr;  // 0: the menu display
  void (*setMenuMode)(int on) = nullptr;           // 2-D menu drawing is active
  void (*lockScreen)() = nullptr;
  void (*unlockScreen)() = nullptr;
  void (*finishFrame)() = nullptr;
  void (*clearScreen)(uint8_t colour) = nullptr;
  void (*fillRect)(const RectI& rect, uint8_t colour) = nullptr;  // corners inclusive
  void (*setPendingPalette)(const MenuPalette* palette) =
      nullptr;  // installed at the next finished frame
  void (*applyPalette)(const MenuPalette* palette) = nullptr;  // installed now
  GFXSurface* (*gfxSurface)() = nullptr;  // the graphics surface behind the display surface
};

struct FrameHooks {
  void (*purgeResourceCache)() = nullptr;  // drop the expired cache entries
  bool (*offerToModelessDialog)(const plat::Message& message) =
      nullptr;                              // true: the dialog took it
  void (*closeModelessDialog)() = nullptr;  // on every room switch
  void (*lobbyCommandLine)(const std::string& upperCommandLine) = nullptr;  // lobby launch files
};

DisplayHooks& displayHooks();
FrameHooks& frameHooks();
