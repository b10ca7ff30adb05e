#pragma once
// The in-flight menus: small pages of GUI controls over the running flight
// (the flight menu in its single-player, network-pilot and observer forms,
// the become-observer confirmation and the message box that ends the
// flight), one page at a time. A page that closes may name the next one,
// which opens on the next frame. Texts come from the program's text table.

#include <cstdint>

#include "services/input/EventHandlers.h"
#include "services/input/InputCodes.h"
#include "services/input/PlayerActions.h"

class Entity;
class GUIDialog;
class GUIManager;

namespace simmenus {

enum Page : uint32_t {
  kBecomeObserverPage = 11,
  kObserverPage = 13,
  kFlightPage = 14,
  kNetworkPilotPage = 16,
  kMessageBoxPage = 19,
};

// What the pages ask of the flight; the simulation room fills them in.
struct Links {
  void (*endFlight)() = nullptr;
  void (*becomeObserver)() = nullptr;
  bool (*activeNetworkPilot)() = nullptr;  // a network game's pilot whose aircraft is up
  bool (*observing)() = nullptr;
  bool (*chatEntryActive)() = nullptr;
  void (*cancelChatEntry)() = nullptr;
  Entity* (*viewedEntity)() = nullptr;  // what the camera looks at
  // The flight's own handlers of the escape and help actions, bound again
  // when a page closes.
  InputEventFunction escape = nullptr;
  InputEventFunction help = nullptr;
};
Links& links();

inline constexpr uint32_t kEscapeAction = io::gameEvent(act::kQuit);
inline constexpr uint32_t kHelpAction = io::gameEvent(act::kHelp);

}  // namespace simmenus

void initSimMenus();
void shutdownSimMenus();
// Builds page 11, 13, 14, 16, 19 or the damage test page; nothing while a page is open, while the
// chat entry line is active, or for another number.
void openMenuPage(uint32_t page);
// The flight menu for the player's state.
void openInFlightMenu();
// Once a rendered frame: draws the open page, carries out a close and opens
// the next page or a pending message box.
void updateSimMenus();
void closeMenuPage();
uint32_t openSimMenuPage();  // 0 when none is open
GUIDialog* simMenuDialog();  // the open page, null when none

// Gives the frame the menus' close of a modeless dialog.
void installSimMenuHooks();
