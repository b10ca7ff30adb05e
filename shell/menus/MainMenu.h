#pragma once
// The main menu ("MainMenu.tbi"): Fly Now, Multiplayer and Quit; and the
// message box's screen ("MessageBox.tbi"), the shell's one modal question.

#include <cstdint>

#include "toolbox/hotspots/TBHotspot.h"

namespace shell {

class ProgInterface;

namespace main_menu {
inline constexpr uint32_t kFlyNow = 10001;
inline constexpr uint32_t kMultiplayer = 10002;
inline constexpr uint32_t kFirstButton = kFlyNow;
inline constexpr uint32_t kQuit = 10007;
inline constexpr uint32_t kLastButton = kQuit;
}  // namespace main_menu

inline constexpr char kMainMenuFile[] = "MainMenu.tbi";
inline constexpr char kMessageBoxFile[] = "MessageBox.tbi";

int32_t MainMenuSetup(ProgInterface* iface, const char* name);
uint32_t MainMenuHandler(uint32_t id, uint32_t events);
// The process step of the main menu's buttons: a click runs the handler,
// the mouse over a button shows its second frame.
uint32_t MainMenuRolloverProcess(TBHotspot* button, uint32_t events);

int32_t MessageBoxSetup(ProgInterface* iface, const char* name);
uint32_t MessageBoxHandler(uint32_t id, uint32_t events);

// Binds the main menu as screen 0 and the message box to its screen.
void InstallMenus();

}  // namespace shell
